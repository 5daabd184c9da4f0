<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Quillmere</name>
    <message>
        <source>Strings.Btn_Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Strings.File_SaveShell</source>
        <translation>Als Shell-Skript sichern …</translation>
    </message>
    <message>
        <source>Strings.Btn_SaveToShellScript</source>
        <translation>Skript sichern</translation>
    </message>
    <message>
        <source>SubWindowStrings.Lbl_ID</source>
        <translation>Kennung : </translation>
    </message>
</context>
</TS>
