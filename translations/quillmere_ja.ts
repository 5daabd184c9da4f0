<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Quillmere</name>
    <message>
        <source>Strings.File_SaveShell</source>
        <extracomment>Save As Shell Script...</extracomment>
        <translation>シェルスクリプトとして保存...</translation>
    </message>
    <message>
        <source>Strings.Menu_File</source>
        <extracomment>File</extracomment>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Strings.Menu_Edit</source>
        <extracomment>Edit</extracomment>
        <translation>編集</translation>
    </message>
    <message>
        <source>Strings.Menu_Window</source>
        <extracomment>Window</extracomment>
        <translation>ウインドウ</translation>
    </message>
    <message>
        <source>Strings.Btn_RegisterServer</source>
        <extracomment>Register Server</extracomment>
        <translation>サーバを登録</translation>
    </message>
    <message>
        <source>Strings.Btn_RemoveServer</source>
        <extracomment>Remove Server</extracomment>
        <translation>サーバを削除</translation>
    </message>
    <message>
        <source>Strings.ServerList_ID</source>
        <extracomment>ID</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.ServerList_Addr</source>
        <extracomment>Address</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.ServerList_UserName</source>
        <extracomment>User Name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.ServerList_MountDir</source>
        <extracomment>Path to the directory to be mounted on the server</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Btn_Basic</source>
        <extracomment>Basic</extracomment>
        <translation>基本</translation>
    </message>
    <message>
        <source>Strings.Btn_Expeart</source>
        <extracomment>Expeart</extracomment>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Strings.Btn_SelectConfigFile</source>
        <extracomment>Select Config File…</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Btn_SelectIconFile</source>
        <extracomment>Select ICON File…</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Btn_CliantConfigure</source>
        <extracomment>Configure the following items</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Btn_GenerateCmdLine</source>
        <extracomment>Generate Command Line</extracomment>
        <translation>コマンドラインを生成</translation>
    </message>
    <message>
        <source>Strings.Btn_CopyToClipBoard</source>
        <extracomment>Copy To ClipBoard</extracomment>
        <translation>クリップボードにコピー</translation>
    </message>
    <message>
        <source>Strings.Btn_SaveToShellScript</source>
        <extracomment>Save As Shell Script...</extracomment>
        <translation>シェルスクリプトとして保存...</translation>
    </message>
    <message>
        <source>Strings.Btn_MountIt</source>
        <extracomment>Mount It</extracomment>
        <translation>マウント</translation>
    </message>
    <message>
        <source>Strings.CheckBox_UseVplIcon</source>
        <extracomment>Use Volume ICON</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_DefaultPermission</source>
        <extracomment>Use Default Permission</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_EnableOtherUser</source>
        <extracomment>Allow access other user</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_FollowSymLinks</source>
        <extracomment>Follow SymLinks</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_SelectConfigFile</source>
        <extracomment>Use this Config File</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_UseCopression</source>
        <extracomment>Use Compression</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_Reconnect</source>
        <extracomment>Reconnect</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_StrictPortNum</source>
        <extracomment>Strict PortNumber:</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_MakeAlias</source>
        <extracomment>Add an alias to the beginning of the command line</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.CheckBox_ForceStartTerm</source>
        <extracomment>Launch Terminal after copying</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_ServerSide</source>
        <extracomment>Server side Infomation</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_Server</source>
        <extracomment>Server IP address or DNS name: </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_UserName</source>
        <extracomment>User Name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_ServerPath</source>
        <extracomment>FullPath of the directory to mount: </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_LocalSide</source>
        <extracomment>sshfs information</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Label_MountPointCaution</source>
        <extracomment>By making the mount point unique,
you can mount multiple directories
to the same location on the server.
Please exercise caution when performing this operation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_MountPoint</source>
        <extracomment>Mount Point(specified) : /Volumes/</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_VolumeName</source>
        <extracomment>Volume Name: </extracomment>
        <translation>ボリューム名: </translation>
    </message>
    <message>
        <source>Strings.Btn_AddScriptFile</source>
        <extracomment>Append ShellScript FIle...</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Btn_Browse</source>
        <extracomment>Browse</extracomment>
        <translation>ブラウズ</translation>
    </message>
    <message>
        <source>Strings.Window_SearchLocalNet</source>
        <extracomment>Searching for an ssh server...</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.SearchLocalNet_IFTitle</source>
        <extracomment>Network Interface</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.SearchLocalNet_ServerName</source>
        <extracomment>Server Name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.TF_SettingTab</source>
        <extracomment>Settings Tab Panel</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.TF_RegisterdServerList</source>
        <extracomment>Registered Server List</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.TF_CmdLineArea</source>
        <extracomment>Generated command line</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_ID</source>
        <extracomment>ID : </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Btn_ServerOS</source>
        <extracomment>/Users⇔ /home</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Btn_UnMountIt</source>
        <extracomment>UnMount</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strings.Lbl_Password</source>
        <extracomment>Password : </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.TF_VolumeName</source>
        <extracomment>The default volume name does not include the server name or directory name, so please specify a clear and unique name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_UseDefaultPermission</source>
        <extracomment>This option specifies “-o default_permissions”.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_EnableOtherUserAccess</source>
        <extracomment></extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_SymLink</source>
        <extracomment>This option specifies “-o follow_symlinks”.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_SelectConfigFile</source>
        <extracomment>This option specifies “-F configFile”.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_UseCompress</source>
        <extracomment>This option specifies “-C”.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_Reconnect</source>
        <extracomment>This option specifies “-o reconnect”.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_StrictPortNum</source>
        <extracomment>This option specifies “-o port=PORT Number”.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.TF_Rsult</source>
        <extracomment>For User who well known “sshfs”.
This area is Used for diplayed “Command Line” for ready to Edit ,Inseart and more.
OR , To Copy for edit with favalit editor. 
And To append Bottom of existing “.*rc” File</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_GenerateCmdLine</source>
        <extracomment>To generate  the command line before Copy to Clipboard, Save As Shell Script, Mount It,
Click the this button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_RemoveServer</source>
        <extracomment>Deletes the selected item from the list.
If an item is selected,
you can also delete it by pressing the Command key
while pressing the Backspace key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_AddServer</source>
        <extracomment>To add server-side information to the list, click this button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.CheckBox_SelectIconFile</source>
        <extracomment>This option specifies “-0 iconpath=iconfilePath”.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_SetupCliantInfo</source>
        <extracomment>Configure the following items using server-side information.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_SelectIconFile</source>
        <extracomment>To select a volume icon, click this button and choose the icon file in the window that appears.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_Browse</source>
        <extracomment>To search your local network for an SSH server, click here.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_CopyToClipBoard</source>
        <extracomment>To copy the displayed command line to the clipboard, click this button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_SaveAsShellScript</source>
        <extracomment>To save the displayed command line as a shell script, click this button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TooltipStrings.Btn_Mount</source>
        <extracomment>To perform mount operations directly using the displayed command line, click this button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HintStrings.TF_IconFilePath</source>
        <extracomment>The path to the ICON file is displayed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HintStrings.TF_VolumeName</source>
        <extracomment>If not specified, the default name for macFUSE will be used.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HintStrings.TF_SSHConfigFilePath</source>
        <extracomment>The path to the config file will be displayed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HintStrings.TF_ID</source>
        <extracomment>Mount information ID (for your convenience)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubWindowStrings.Lbl_WindowRegister</source>
        <extracomment>Add to server list</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubWindowStrings.Lbl_ID</source>
        <extracomment>ID : </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubWindowStrings.Lbl_ServerNameOrIp</source>
        <extracomment>Server : </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubWindowStrings.Lbl_UserName</source>
        <extracomment>User Name : </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubWindowStrings.Lbl_ServerPath</source>
        <extracomment>Directory path : </extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubWindowStrings.Btn_Add</source>
        <extracomment>Add</extracomment>
        <translation>追加</translation>
    </message>
    <message>
        <source>SubWindowStrings.Btn_Remove</source>
        <extracomment>Remove</extracomment>
        <translation>削除</translation>
    </message>
    <message>
        <source>SubWindowStrings.Btn_Cancel</source>
        <extracomment>Cancel</extracomment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>SubWindowStrings.Lbl_WindowRemove</source>
        <extracomment>Remove the selected server from the list.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AboutWindowStrings.About</source>
        <extracomment>About Quillmere %s</extracomment>
        <translation>Quillmere について %s</translation>
    </message>
    <message>
        <source>AboutWindowStrings.AboutText</source>
        <extracomment>This application creates a command line to mount remote directories using sshfs.
Using sshfs requires macFuse (commonly known as a FUSE filesystem).

Corrected remaining Japanese text in the English localization to English.
Added missing English ToolTips.
February 12, 2026 [Thursday, February 12, 2026 (Reiwa 8)]



Added dark mode support. (about Window, ServerList)
Improved post-processing when an incorrect password is entered in the password input window during mounting.
February 11, 2026 [Wednesday, February 11, 2026 (Reiwa 8)]

Fixed a bug where the server list would not be constructed if an old configuration data folder did not exist directly under the home folder.
February 10, 2026 [Tuesday, February 10, 2026]

Added detection for the following terminal applications:
“iTerm.app”, “Warp.app”, “WezTerm.app”, “Alacritty.app”, “Ghostty.app”, “Hyper.app”, “kitty.app”
February 10, 2026 [Tuesday, February 10, 2026]

When a password is requested (from the server side) during mounting,
a password input dialog is now displayed.
Passwords are not saved.
February 8, 2026 [Sunday, February 8, 2026]

Implemented export functionality as a ShellScript file.
・The history feature remains unimplemented.
February 5, 2026 [Thursday, February 5, 2026]

Implemented direct mount functionality.
・History functionality remains unimplemented.
January 30, 2026 [Friday, January 30, 2026]

Version published on Google Drive
・Creates a command line
・Copies to clipboard
・Can launch terminal
・History functionality remains unimplemented
January 15, 2026 [Thursday, January 15, 2026]</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AboutWindowStrings.Label_AboutCopyright</source>
        <extracomment>© 2026 The Quillmere authors, quillmere.example — click for the latest news.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MPStrings.Btn_Submit</source>
        <extracomment>Submit</extracomment>
        <translation>送信</translation>
    </message>
    <message>
        <source>MPStrings.Lbl_Password</source>
        <extracomment>Enter password : </extracomment>
        <translation>パスワード : </translation>
    </message>
    <message>
        <source>CommonUIStrings.Close</source>
        <extracomment>CLose</extracomment>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>CommonUIStrings.Btn_Select</source>
        <extracomment>Select</extracomment>
        <translation>選択</translation>
    </message>
    <message>
        <source>CommonUIStrings.Btn_Cancel</source>
        <extracomment>Cancel</extracomment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>UnMountStrings.Window_CliantPassword</source>
        <extracomment>A password was requested</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UnMountStrings.Button_UnMount</source>
        <extracomment>UnMount</extracomment>
        <translation>アンマウント</translation>
    </message>
    <message>
        <source>UnMountStrings.Button_Update</source>
        <extracomment>Update List</extracomment>
        <translation>リストを更新</translation>
    </message>
    <message>
        <source>UnMountStrings.MountPointList_Header_MoutPoint</source>
        <extracomment>Mount Point</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UnMountStrings.MountPointList_Header_Items</source>
        <extracomment>Number of Items</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
