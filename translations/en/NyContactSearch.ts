<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NySearchList</name>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>NyContactWidget</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>NyStartConv_widget</name>
    <message>
        <source>+ conversation</source>
        <translation>+ conversation</translation>
    </message>
    <message>
        <source>Start a conversation</source>
        <translation>Start a conversation</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Who :</source>
        <translation>Who :</translation>
    </message>
    <message>
        <source>Login :</source>
        <translation>Login :</translation>
    </message>
    <message>
        <source>Anyone</source>
        <translation>Anyone</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Please enter a login.</source>
        <translation>Please enter a login.</translation>
    </message>
    <message>
        <source>Please enter a full address, such as name@server.</source>
        <translation>Please enter a full address, such as name@server.</translation>
    </message>
    <message>
        <source>No account is connected.</source>
        <translation>No account is connected.</translation>
    </message>
</context>
</TS>
