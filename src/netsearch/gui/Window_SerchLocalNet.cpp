#include "netsearch/gui/Window_SerchLocalNet.h"

#include "core/TextStrings.h"
#include "core/gui/BMUtility.h"

#include <QPushButton>

namespace {
Window_SerchLocalNet* gSearch = nullptr;
}

Window_SerchLocalNet* Window_SerchLocalNet::instance()
{
    if (!gSearch)
        gSearch = new Window_SerchLocalNet();
    return gSearch;
}

Window_SerchLocalNet* Window_SerchLocalNet::existing()
{
    return gSearch;
}

Window_SerchLocalNet::Window_SerchLocalNet()
{
    setObjectName(QStringLiteral("Window_SerchLocalNet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(640, 220);
    setWindowTitle(Strings::Window_SearchLocalNet());

    auto* cancel = new QPushButton(CommonUIStrings::Btn_Cancel(), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel->setGeometry(437, 180, 80, 20);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Window_SerchLocalNet::~Window_SerchLocalNet()
{
    if (gSearch == this)
        gSearch = nullptr;
}

void Window_SerchLocalNet::ShowModalWithin(QWidget* parent)
{
    if (parent) {
        setParent(parent, windowFlags() | Qt::Dialog);
        BMUtility::SetWindowPositionFromParent(parent, this);
    }
    setWindowModality(Qt::WindowModal);
    exec();
}
