<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyNewServiceList</name>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
</context>
<context>
    <name>NyServiceIndexList</name>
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
    <name>NyServiceWidget</name>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
</context>
<context>
    <name>NyIdentityList</name>
    <message>
        <source>Identity</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Nick :</source>
        <translation>Nick :</translation>
    </message>
    <message>
        <source>Status :</source>
        <translation>Status :</translation>
    </message>
    <message>
        <source>Detail :</source>
        <translation>Detail :</translation>
    </message>
    <message>
        <source>Change photo</source>
        <translation>Change photo</translation>
    </message>
    <message>
        <source>Change theme</source>
        <translation>Change theme</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Attach</translation>
    </message>
    <message>
        <source>Change font</source>
        <translation>Change font</translation>
    </message>
    <message>
        <source>Change bubble color</source>
        <translation>Change bubble color</translation>
    </message>
    <message>
        <source>Change text color</source>
        <translation>Change text color</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source> already taken by an identity.</source>
        <translation> already taken by an identity.</translation>
    </message>
    <message>
        <source>Hello world</source>
        <translation>Hello world</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Away</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Invisible</translation>
    </message>
    <message>
        <source>Detach interface</source>
        <translation>Detach interface</translation>
    </message>
    <message>
        <source>Attach interface</source>
        <translation>Attach interface</translation>
    </message>
</context>
</TS>
