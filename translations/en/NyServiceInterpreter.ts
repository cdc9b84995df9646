<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The password of the account %1 cannot be read: %2. The account was not connected.</source>
        <translation>The password of the account %1 cannot be read: %2. The account was not connected.</translation>
    </message>
</context>
</TS>
