<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyContextualView</name>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>NyConfirmList</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Yes please !</source>
        <translation>Yes please !</translation>
    </message>
    <message>
        <source>No thanks !</source>
        <translation>No thanks !</translation>
    </message>
</context>
<context>
    <name>NyConfirmItemList</name>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>NyStatus_menuList</name>
    <message>
        <source>Detail :</source>
        <translation>Detail :</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>More...</translation>
    </message>
</context>
<context>
    <name>NyAccountChooser</name>
    <message>
        <source>Who :</source>
        <translation>Who :</translation>
    </message>
</context>
</TS>
