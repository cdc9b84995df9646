<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyContactList</name>
    <message>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>title</source>
        <translation>title</translation>
    </message>
</context>
<context>
    <name>NyServiceContactList</name>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>Chat users</source>
        <translation>Chat users</translation>
    </message>
    <message>
        <source>Not in list</source>
        <translation>Not in list</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>NyConnectWidget</name>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Disconnecting...</source>
        <translation>Disconnecting...</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
</context>
<context>
    <name>NyRegisterUserWidget</name>
    <message>
        <source>Add contacts:</source>
        <translation>Add contacts:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Add the server part (name@server) to: %1</source>
        <translation>Add the server part (name@server) to: %1</translation>
    </message>
</context>
<context>
    <name>NyContact_menuList</name>
    <message>
        <source>Add contact</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>Disconnect service</source>
        <translation>Disconnect service</translation>
    </message>
</context>
<context>
    <name>NyContactView_menuList</name>
    <message>
        <source>List view</source>
        <translation>List view</translation>
    </message>
    <message>
        <source>Global list</source>
        <translation>Global list</translation>
    </message>
    <message>
        <source>Grouped list</source>
        <translation>Grouped list</translation>
    </message>
    <message>
        <source>Contact view</source>
        <translation>Contact view</translation>
    </message>
    <message>
        <source>Tiny contacts</source>
        <translation>Tiny contacts</translation>
    </message>
    <message>
        <source>Medium contacts</source>
        <translation>Medium contacts</translation>
    </message>
    <message>
        <source>Large contacts</source>
        <translation>Large contacts</translation>
    </message>
</context>
<context>
    <name>NyContactAdd_menuList</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>Add chat</source>
        <translation>Add chat</translation>
    </message>
    <message>
        <source>Add account</source>
        <translation>Add account</translation>
    </message>
</context>
<context>
    <name>NyContactAddUser_menuList</name>
    <message>
        <source>Add contacts</source>
        <translation>Add contacts</translation>
    </message>
</context>
<context>
    <name>NyContactAddChat_menuList</name>
    <message>
        <source>Add chats</source>
        <translation>Add chats</translation>
    </message>
</context>
</TS>
