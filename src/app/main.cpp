/*
 * Makes the application object, installs the platform, then returns what RunQuillmere answers.
 */
#include "app/Startup.h"
#include "core/gui/QuillmereApplication.h"
#include "platform/gui/WidgetServices.h"

int main(int argc, char** argv)
{
    QuillmereApplication application(argc, argv);
    Platform::install(createPlatform());
    return RunQuillmere(application);
}
