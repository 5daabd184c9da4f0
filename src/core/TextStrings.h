/*
 * Declares the text modules through X-macro lists. Each QM_<MODULE>_TEXTS list gives the module,
 * the constant and its English default. Each list is expanded twice: here with QM_TEXT inside the
 * matching namespace to make the constants, and in TextStrings.cpp with an entry maker to build
 * TextStrings::all(). QM_ALL_TEXTS joins the eight lists in the order that all() keeps. Constants
 * made with QM_TEXT outside these lists, such as those of StoreStrings and ScriptFileStrings, are
 * not part of all().
 */
#pragma once
// The application's text modules. Every constant answers the localized text
// stored under its key, "<Module>.<Name>", or its English default when the
// catalog of the language asked for has none. The language argument is empty
// for the user's current language.
//
// Each module is one list below; the list makes the constants and gives each
// its key from its own name, so the two cannot drift apart. Texts are exactly
// as shown: trailing blanks, line breaks and the spelling are part of them.

#include "core/LocalizedText.h"

#include <QString>

#include <vector>

// clang-format off

// Captions, labels, list headers and menu titles.
#define QM_STRINGS_TEXTS(X) \
    X(Strings, File_SaveShell, "Save As Shell Script...") \
    X(Strings, Menu_File, "File") \
    X(Strings, Menu_Edit, "Edit") \
    X(Strings, Menu_Window, "Window") \
    X(Strings, Btn_RegisterServer, "Register Server") \
    X(Strings, Btn_RemoveServer, "Remove Server") \
    X(Strings, ServerList_ID, "ID") \
    X(Strings, ServerList_Addr, "Address") \
    X(Strings, ServerList_UserName, "User Name") \
    X(Strings, ServerList_MountDir, "Path to the directory to be mounted on the server") \
    X(Strings, Btn_Basic, "Basic") \
    X(Strings, Btn_Expeart, "Expeart") \
    X(Strings, Btn_SelectConfigFile, "Select Config File…") \
    X(Strings, Btn_SelectIconFile, "Select ICON File…") \
    X(Strings, Btn_CliantConfigure, "Configure the following items") \
    X(Strings, Btn_GenerateCmdLine, "Generate Command Line") \
    X(Strings, Btn_CopyToClipBoard, "Copy To ClipBoard") \
    X(Strings, Btn_SaveToShellScript, "Save As Shell Script...") \
    X(Strings, Btn_MountIt, "Mount It") \
    X(Strings, CheckBox_UseVplIcon, "Use Volume ICON") \
    X(Strings, CheckBox_DefaultPermission, "Use Default Permission") \
    X(Strings, CheckBox_EnableOtherUser, "Allow access other user") \
    X(Strings, CheckBox_FollowSymLinks, "Follow SymLinks") \
    X(Strings, CheckBox_SelectConfigFile, "Use this Config File") \
    X(Strings, CheckBox_UseCopression, "Use Compression") \
    X(Strings, CheckBox_Reconnect, "Reconnect") \
    X(Strings, CheckBox_StrictPortNum, "Strict PortNumber:") \
    X(Strings, CheckBox_MakeAlias, "Add an alias to the beginning of the command line") \
    X(Strings, CheckBox_ForceStartTerm, "Launch Terminal after copying") \
    X(Strings, Lbl_ServerSide, "Server side Infomation") \
    X(Strings, Lbl_Server, "Server IP address or DNS name: ") \
    X(Strings, Lbl_UserName, "User Name") \
    X(Strings, Lbl_ServerPath, "FullPath of the directory to mount: ") \
    X(Strings, Lbl_LocalSide, "sshfs information") \
    X(Strings, Label_MountPointCaution, \
      "By making the mount point unique,\n" \
      "you can mount multiple directories\n" \
      "to the same location on the server.\n" \
      "Please exercise caution when performing this operation.") \
    X(Strings, Lbl_MountPoint, "Mount Point(specified) : /Volumes/") \
    X(Strings, Lbl_VolumeName, "Volume Name: ") \
    X(Strings, Btn_AddScriptFile, "Append ShellScript FIle...") \
    X(Strings, Btn_Browse, "Browse") \
    X(Strings, Window_SearchLocalNet, "Searching for an ssh server...") \
    X(Strings, SearchLocalNet_IFTitle, "Network Interface") \
    X(Strings, SearchLocalNet_ServerName, "Server Name") \
    X(Strings, TF_SettingTab, "Settings Tab Panel") \
    X(Strings, TF_RegisterdServerList, "Registered Server List") \
    X(Strings, TF_CmdLineArea, "Generated command line") \
    X(Strings, Lbl_ID, "ID : ") \
    X(Strings, Btn_ServerOS, "/Users⇔ /home") \
    X(Strings, Btn_UnMountIt, "UnMount") \
    X(Strings, Lbl_Password, "Password : ")

// Tooltips of the option panels' controls and of the main window.
#define QM_TOOLTIPSTRINGS_TEXTS(X) \
    X(TooltipStrings, TF_VolumeName, \
      "The default volume name does not include the server name or directory name, " \
      "so please specify a clear and unique name.") \
    X(TooltipStrings, CheckBox_UseDefaultPermission, "This option specifies “-o default_permissions”.") \
    X(TooltipStrings, CheckBox_EnableOtherUserAccess, "") \
    X(TooltipStrings, CheckBox_SymLink, "This option specifies “-o follow_symlinks”.") \
    X(TooltipStrings, CheckBox_SelectConfigFile, "This option specifies “-F configFile”.") \
    X(TooltipStrings, CheckBox_UseCompress, "This option specifies “-C”.") \
    X(TooltipStrings, CheckBox_Reconnect, "This option specifies “-o reconnect”.") \
    X(TooltipStrings, CheckBox_StrictPortNum, "This option specifies “-o port=PORT Number”.") \
    X(TooltipStrings, TF_Rsult, \
      "For User who well known “sshfs”.\n" \
      "This area is Used for diplayed “Command Line” for ready to Edit ,Inseart and more.\n" \
      "OR , To Copy for edit with favalit editor. \n" \
      "And To append Bottom of existing “.*rc” File") \
    X(TooltipStrings, Btn_GenerateCmdLine, \
      "To generate  the command line before Copy to Clipboard, Save As Shell Script, Mount It,\n" \
      "Click the this button.") \
    X(TooltipStrings, Btn_RemoveServer, \
      "Deletes the selected item from the list.\n" \
      "If an item is selected,\n" \
      "you can also delete it by pressing the Command key\n" \
      "while pressing the Backspace key.") \
    X(TooltipStrings, Btn_AddServer, "To add server-side information to the list, click this button.") \
    X(TooltipStrings, CheckBox_SelectIconFile, "This option specifies “-0 iconpath=iconfilePath”.") \
    X(TooltipStrings, Btn_SetupCliantInfo, "Configure the following items using server-side information.") \
    X(TooltipStrings, Btn_SelectIconFile, \
      "To select a volume icon, click this button and choose the icon file in the window that appears.") \
    X(TooltipStrings, Btn_Browse, "To search your local network for an SSH server, click here.") \
    X(TooltipStrings, Btn_CopyToClipBoard, \
      "To copy the displayed command line to the clipboard, click this button.") \
    X(TooltipStrings, Btn_SaveAsShellScript, \
      "To save the displayed command line as a shell script, click this button.") \
    X(TooltipStrings, Btn_Mount, \
      "To perform mount operations directly using the displayed command line, click this button.")

// Placeholder hints of the option panels' text fields.
#define QM_HINTSTRINGS_TEXTS(X) \
    X(HintStrings, TF_IconFilePath, "The path to the ICON file is displayed.") \
    X(HintStrings, TF_VolumeName, "If not specified, the default name for macFUSE will be used.") \
    X(HintStrings, TF_SSHConfigFilePath, "The path to the config file will be displayed.") \
    X(HintStrings, TF_ID, "Mount information ID (for your convenience)")

// The add and remove confirmation dialogs.
#define QM_SUBWINDOWSTRINGS_TEXTS(X) \
    X(SubWindowStrings, Lbl_WindowRegister, "Add to server list") \
    X(SubWindowStrings, Lbl_ID, "ID : ") \
    X(SubWindowStrings, Lbl_ServerNameOrIp, "Server : ") \
    X(SubWindowStrings, Lbl_UserName, "User Name : ") \
    X(SubWindowStrings, Lbl_ServerPath, "Directory path : ") \
    X(SubWindowStrings, Btn_Add, "Add") \
    X(SubWindowStrings, Btn_Remove, "Remove") \
    X(SubWindowStrings, Btn_Cancel, "Cancel") \
    X(SubWindowStrings, Lbl_WindowRemove, "Remove the selected server from the list.")

// The About item and the About window. "%s" in About is filled by its user.
#define QM_ABOUTWINDOWSTRINGS_TEXTS(X) \
    X(AboutWindowStrings, About, "About Quillmere %s") \
    X(AboutWindowStrings, AboutText, \
      "This application creates a command line to mount remote directories using sshfs.\n" \
      "Using sshfs requires macFuse (commonly known as a FUSE filesystem).\n" \
      "\n" \
      "Corrected remaining Japanese text in the English localization to English.\n" \
      "Added missing English ToolTips.\n" \
      "February 12, 2026 [Thursday, February 12, 2026 (Reiwa 8)]\n" \
      "\n" \
      "\n" \
      "\n" \
      "Added dark mode support. (about Window, ServerList)\n" \
      "Improved post-processing when an incorrect password is entered in the password input window during mounting.\n" \
      "February 11, 2026 [Wednesday, February 11, 2026 (Reiwa 8)]\n" \
      "\n" \
      "Fixed a bug where the server list would not be constructed if an old configuration data folder did not exist directly under the home folder.\n" \
      "February 10, 2026 [Tuesday, February 10, 2026]\n" \
      "\n" \
      "Added detection for the following terminal applications:\n" \
      "“iTerm.app”, “Warp.app”, “WezTerm.app”, “Alacritty.app”, “Ghostty.app”, “Hyper.app”, “kitty.app”\n" \
      "February 10, 2026 [Tuesday, February 10, 2026]\n" \
      "\n" \
      "When a password is requested (from the server side) during mounting,\n" \
      "a password input dialog is now displayed.\n" \
      "Passwords are not saved.\n" \
      "February 8, 2026 [Sunday, February 8, 2026]\n" \
      "\n" \
      "Implemented export functionality as a ShellScript file.\n" \
      "・The history feature remains unimplemented.\n" \
      "February 5, 2026 [Thursday, February 5, 2026]\n" \
      "\n" \
      "Implemented direct mount functionality.\n" \
      "・History functionality remains unimplemented.\n" \
      "January 30, 2026 [Friday, January 30, 2026]\n" \
      "\n" \
      "Version published on Google Drive\n" \
      "・Creates a command line\n" \
      "・Copies to clipboard\n" \
      "・Can launch terminal\n" \
      "・History functionality remains unimplemented\n" \
      "January 15, 2026 [Thursday, January 15, 2026]") \
    X(AboutWindowStrings, Label_AboutCopyright, \
      "© 2026 The Quillmere authors, quillmere.example — click for the latest news.")

// The password dialog.
#define QM_MPSTRINGS_TEXTS(X) \
    X(MPStrings, Btn_Submit, "Submit") \
    X(MPStrings, Lbl_Password, "Enter password : ")

// Captions shared by several dialogs.
#define QM_COMMONUISTRINGS_TEXTS(X) \
    X(CommonUIStrings, Close, "CLose") \
    X(CommonUIStrings, Btn_Select, "Select") \
    X(CommonUIStrings, Btn_Cancel, "Cancel")

// The unmount dialog and the title of the password dialog.
#define QM_UNMOUNTSTRINGS_TEXTS(X) \
    X(UnMountStrings, Window_CliantPassword, "A password was requested") \
    X(UnMountStrings, Button_UnMount, "UnMount") \
    X(UnMountStrings, Button_Update, "Update List") \
    X(UnMountStrings, MountPointList_Header_MoutPoint, "Mount Point") \
    X(UnMountStrings, MountPointList_Header_Items, "Number of Items")

// Every module's list, in module order.
#define QM_ALL_TEXTS(X) \
    QM_STRINGS_TEXTS(X) \
    QM_TOOLTIPSTRINGS_TEXTS(X) \
    QM_HINTSTRINGS_TEXTS(X) \
    QM_SUBWINDOWSTRINGS_TEXTS(X) \
    QM_ABOUTWINDOWSTRINGS_TEXTS(X) \
    QM_MPSTRINGS_TEXTS(X) \
    QM_COMMONUISTRINGS_TEXTS(X) \
    QM_UNMOUNTSTRINGS_TEXTS(X)

// clang-format on

namespace Strings {
// The namespace must match the Module argument of the list. all() takes &Module::Name, so each
// constant has to exist in that namespace as a function taking a language and returning a QString.
QM_STRINGS_TEXTS(QM_TEXT)
}
namespace TooltipStrings {
QM_TOOLTIPSTRINGS_TEXTS(QM_TEXT)
}
namespace HintStrings {
// The module name is also the key prefix, so renaming this namespace together with its list
// argument changes every key under it, for example HintStrings.TF_ID.
QM_HINTSTRINGS_TEXTS(QM_TEXT)
}
namespace SubWindowStrings {
QM_SUBWINDOWSTRINGS_TEXTS(QM_TEXT)
}
namespace AboutWindowStrings {
QM_ABOUTWINDOWSTRINGS_TEXTS(QM_TEXT)
}
namespace MPStrings {
// MPStrings.Lbl_Password and Strings.Lbl_Password are separate keys with different defaults,
// because the module prefix keeps equal names apart.
QM_MPSTRINGS_TEXTS(QM_TEXT)
}
namespace CommonUIStrings {
// Btn_Cancel also exists in SubWindowStrings; the keys CommonUIStrings.Btn_Cancel and
// SubWindowStrings.Btn_Cancel do not clash, and each can be translated on its own.
QM_COMMONUISTRINGS_TEXTS(QM_TEXT)
}
namespace UnMountStrings {
// A new module needs three things: its list macro, a line in QM_ALL_TEXTS and a namespace block
// like this one. If the QM_ALL_TEXTS line is left out, the module is missing from all() and the
// compiler reports nothing.
QM_UNMOUNTSTRINGS_TEXTS(QM_TEXT)
}

namespace TextStrings {

// One constant of a text module, for tools and checks that walk them all.
struct Entry
{
    // Built by stringizing the list's Module and Name around a dot, giving the same key the
    // constant reads by. It points at a literal of static lifetime and needs no owner.
    const char* key;        // "Strings.Btn_Browse"
    // Made with QStringLiteral from the list's Default, so it matches the list text character for
    // character.
    QString englishDefault; // the text used when no catalog has the key
    // Points at the module's constant itself. Called with an empty language, it gives the text for
    // the current language, falling back to englishDefault.
    QString (*read)(const QString& language);
};

// Every constant of the eight modules, in module and list order.
const std::vector<Entry>& all();

} // namespace TextStrings
