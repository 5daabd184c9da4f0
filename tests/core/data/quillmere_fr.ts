<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Quillmere</name>
    <message>
        <source>Strings.Btn_Browse</source>
        <translation>Parcourir</translation>
    </message>
</context>
</TS>
