<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The password of the account %1 cannot be read: %2. The account was not connected.</source>
        <translation>The password of the account %1 cannot be read: %2. The account was not connected.</translation>
    </message>
    <message>
        <source>The account %1 was not connected: this installation cannot keep the messaging library from making web requests of its own.</source>
        <translation>The account %1 was not connected: this installation cannot keep the messaging library from making web requests of its own.</translation>
    </message>
</context>
</TS>
