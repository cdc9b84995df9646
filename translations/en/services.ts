<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The account %1 has no protocol manager and cannot connect.</source>
        <translation>The account %1 has no protocol manager and cannot connect.</translation>
    </message>
    <message>
        <source>This system has no %1 support: the account %2 cannot connect.</source>
        <translation>This system has no %1 support: the account %2 cannot connect.</translation>
    </message>
    <message>
        <source>The account %1 is already in use in another identity or profile: one account cannot be connected twice at once.</source>
        <translation>The account %1 is already in use in another identity or profile: one account cannot be connected twice at once.</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>The certificate of the server %1 is not trusted: the account %2 was not connected.</source>
        <translation>The certificate of the server %1 is not trusted: the account %2 was not connected.</translation>
    </message>
    <message>
        <source>Untrusted server</source>
        <translation>Untrusted server</translation>
    </message>
</context>
<context>
    <name>NyServiceController</name>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
</context>
</TS>
