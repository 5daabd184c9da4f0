#include "panels/MainWindowServices.h"

MainWindowServices::~MainWindowServices()
{
    Unregister(this);
}
