<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyUserWidget</name>
    <message>
        <source>Are you sure ?</source>
        <translation>Are you sure ?</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
</context>
<context>
    <name>NyMaster_menuList</name>
    <message>
        <source>Edit identity</source>
        <translation>Edit identity</translation>
    </message>
    <message>
        <source>Delete identity</source>
        <translation>Delete identity</translation>
    </message>
</context>
<context>
    <name>NyHomeList</name>
    <message>
        <source>Welcome</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Who ?</source>
        <translation>Who ?</translation>
    </message>
    <message>
        <source>Pick an account</source>
        <translation>Pick an account</translation>
    </message>
    <message>
        <source>Delete account : </source>
        <translation>Delete account : </translation>
    </message>
    <message>
        <source> ?</source>
        <translation> ?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>NyMasterUserList</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Accounts</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Report a bug</source>
        <translation>Report a bug</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Identities</source>
        <translation>Identities</translation>
    </message>
    <message>
        <source>Delete identity : </source>
        <translation>Delete identity : </translation>
    </message>
    <message>
        <source> ?</source>
        <translation> ?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>NyClientView</name>
    <message>
        <source>Nyvora BETA</source>
        <translation>Nyvora BETA</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>NyAccountList</name>
    <message>
        <source>Create my account</source>
        <translation>Create my account</translation>
    </message>
</context>
<context>
    <name>NyReportList</name>
    <message>
        <source>Report a bug</source>
        <translation>Report a bug</translation>
    </message>
</context>
<context>
    <name>NyAboutList</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>NyService_menuList</name>
    <message>
        <source>Add account</source>
        <translation>Add account</translation>
    </message>
</context>
</TS>
