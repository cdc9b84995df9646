<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyWebLoader</name>
    <message>
        <source>The web page cannot be shown: the web engine does not run as root.</source>
        <translation>The web page cannot be shown: the web engine does not run as root.</translation>
    </message>
    <message>
        <source>The web page cannot be shown: the web engine is not installed.</source>
        <translation>The web page cannot be shown: the web engine is not installed.</translation>
    </message>
</context>
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The connection was lost. Reconnecting...</source>
        <translation>The connection was lost. Reconnecting...</translation>
    </message>
    <message>
        <source>Connected again.</source>
        <translation>Connected again.</translation>
    </message>
    <message>
        <source>Reconnecting stopped: the server refused the connection.</source>
        <translation>Reconnecting stopped: the server refused the connection.</translation>
    </message>
    <message>
        <source>Reconnecting stopped: the server refused the connection (%1).</source>
        <translation>Reconnecting stopped: the server refused the connection (%1).</translation>
    </message>
    <message>
        <source>Reconnecting stopped: the server's certificate is not trusted.</source>
        <translation>Reconnecting stopped: the server's certificate is not trusted.</translation>
    </message>
    <message>
        <source>Reconnecting was cancelled.</source>
        <translation>Reconnecting was cancelled.</translation>
    </message>
    <message>
        <source>Chat room closed</source>
        <translation>Chat room closed</translation>
    </message>
    <message>
        <source>Chat rooms closed</source>
        <translation>Chat rooms closed</translation>
    </message>
    <message>
        <source>The chat room %1 was closed. %2</source>
        <translation>The chat room %1 was closed. %2</translation>
    </message>
    <message>
        <source>The chat rooms %1 were closed. %2</source>
        <translation>The chat rooms %1 were closed. %2</translation>
    </message>
</context>
<context>
    <name>NyConnectWidget</name>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnecting...</translation>
    </message>
</context>
<context>
    <name>NyServiceWidget</name>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnecting...</translation>
    </message>
</context>
</TS>
