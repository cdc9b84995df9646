<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyJoinChat_widget</name>
    <message>
        <source>+ chat</source>
        <translation>+ chat</translation>
    </message>
    <message>
        <source>Join a chat</source>
        <translation>Join a chat</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Who :</source>
        <translation>Who :</translation>
    </message>
    <message>
        <source>Room :</source>
        <translation>Room :</translation>
    </message>
    <message>
        <source>Server :</source>
        <translation>Server :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>Address :</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Pass :</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Anyone</source>
        <translation>Anyone</translation>
    </message>
    <message>
        <source>Please enter a room.</source>
        <translation>Please enter a room.</translation>
    </message>
    <message>
        <source>Please enter a server.</source>
        <translation>Please enter a server.</translation>
    </message>
    <message>
        <source>A room name holds no "@", "/" or space: put the server in the Server field.</source>
        <translation>A room name holds no "@", "/" or space: put the server in the Server field.</translation>
    </message>
    <message>
        <source>A server name holds only letters, digits, "-" and ".".</source>
        <translation>A server name holds only letters, digits, "-" and ".".</translation>
    </message>
</context>
<context>
    <name>NyChatList_widget</name>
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
    <name>NyChat_menuList</name>
    <message>
        <source>Join chat</source>
        <translation>Join chat</translation>
    </message>
    <message>
        <source>Delete chat</source>
        <translation>Delete chat</translation>
    </message>
</context>
<context>
    <name>NyContactAddChat_menuList</name>
    <message>
        <source>Room names</source>
        <translation>Room names</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
</context>
</TS>
