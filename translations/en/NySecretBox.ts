<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NySecretBox</name>
    <message>
        <source>the stored value is damaged</source>
        <translation>the stored value is damaged</translation>
    </message>
    <message>
        <source>the keyring is locked or does not answer</source>
        <translation>the keyring is locked or does not answer</translation>
    </message>
    <message>
        <source>the key that sealed it is lost or the value is damaged</source>
        <translation>the key that sealed it is lost or the value is damaged</translation>
    </message>
    <message>
        <source>no key was found to open it</source>
        <translation>no key was found to open it</translation>
    </message>
    <message>
        <source>the key file cannot be written</source>
        <translation>the key file cannot be written</translation>
    </message>
</context>
</TS>
