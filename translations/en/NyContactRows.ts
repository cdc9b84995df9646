<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyContactItem</name>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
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
    <name>NyUser_menuList</name>
    <message>
        <source>Send message</source>
        <translation>Send message</translation>
    </message>
    <message>
        <source>View in contact flow</source>
        <translation>View in contact flow</translation>
    </message>
    <message>
        <source>Set as my picture</source>
        <translation>Set as my picture</translation>
    </message>
    <message>
        <source>Unblock user</source>
        <translation>Unblock user</translation>
    </message>
    <message>
        <source>Block user</source>
        <translation>Block user</translation>
    </message>
    <message>
        <source>Add user</source>
        <translation>Add user</translation>
    </message>
    <message>
        <source>Delete user</source>
        <translation>Delete user</translation>
    </message>
</context>
</TS>
