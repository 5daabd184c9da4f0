/*
 * Builds a CommandLine::Input from what the Basic and Expert panels show now. The three server
 * text fields are copied as they stand. Each option box goes through one of two local helpers:
 * both record whether the box is ticked, and only when it is, one also takes the value with its
 * formats and the other the box's fixed option text. The alias name is read only when its own box
 * is ticked.
 */
#include "mainwindow/PanelsCommandLine.h"

#include "panels/Container_BasicPanel.h"
#include "panels/Container_ExpeartPanel.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// A ticked box with a value is asked for it once.
CommandLine::ValueOption ValueOf(const OptionCB_WithTextField* box)
{
    CommandLine::ValueOption option;
    option.ticked = box->isChecked();
    // An unticked box leaves value, format and plainFormat at their defaults.
    if (option.ticked) {
        option.value = box->CheckAndGetText();
        option.format = box->mFormatStr;
        option.plainFormat = box->mFormatPlainStr;
    }
    return option;
}

CommandLine::FixedOption FixedOf(const OptionCheckBox* box)
{
    CommandLine::FixedOption option;
    option.ticked = box->isChecked();
    if (option.ticked)
        option.text = box->GetOptionStr();
    return option;
}

} // namespace

namespace PanelsCommandLine {

CommandLine::Input Read(const Container_BasicPanel& basic, const Container_ExpeartPanel& expert)
{
    CommandLine::Input in;
    in.userName = basic.TF_UserName()->text();
    in.server = basic.TF_ServerNameOrIP()->text();
    in.remotePath = basic.TF_ServerPath()->text();

    // The boxes are asked in the line's order.
    in.configFile = ValueOf(expert.CheckBox_SelectConfigFile());
    // The icon box is on the Basic panel, between two boxes of the Expert panel.
    in.iconFile = ValueOf(basic.CheckBox_SelectIconFile());
    in.port = ValueOf(expert.CheckBox_StrictPortNum());

    in.defaultPermission = FixedOf(expert.CheckBox_UseDefaultPermission());
    in.otherUserAccess = FixedOf(expert.CheckBox_EnableOtherUserAccess());
    in.reconnect = FixedOf(expert.CheckBox_Reconnect());
    in.symLink = FixedOf(expert.CheckBox_SymLink());
    in.compress = FixedOf(expert.CheckBox_UseCompress());

    in.makeAlias = expert.CheckBox_MakeAlias()->isChecked();
    if (in.makeAlias)
        in.aliasName = expert.TF_MakeAlias()->text();
    return in;
}

} // namespace PanelsCommandLine
