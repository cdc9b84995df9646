<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyCertificateQuestion</name>
    <message>
        <source>Untrusted server</source>
        <translation>Untrusted server</translation>
    </message>
    <message>
        <source>Trust</source>
        <translation>Trust</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>The certificate of the server %1 is not trusted. SHA-256 fingerprint: %2. Valid from %3 to %4. Trust this certificate for %1?</source>
        <translation>The certificate of the server %1 is not trusted. SHA-256 fingerprint: %2. Valid from %3 to %4. Trust this certificate for %1?</translation>
    </message>
    <message>
        <source>The server %1 asks you to trust its certificate: answer on the Home page.</source>
        <translation>The server %1 asks you to trust its certificate: answer on the Home page.</translation>
    </message>
</context>
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>Connection failed</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>The account %1 could not connect: %2</source>
        <translation>The account %1 could not connect: %2</translation>
    </message>
    <message>
        <source>The account %1 lost its connection: %2</source>
        <translation>The account %1 lost its connection: %2</translation>
    </message>
</context>
<context>
    <name>NyHomeList</name>
    <message>
        <source>Are you sure</source>
        <translation>Are you sure</translation>
    </message>
</context>
</TS>
