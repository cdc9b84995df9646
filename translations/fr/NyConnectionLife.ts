<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyWebLoader</name>
    <message>
        <source>The web page cannot be shown: the web engine does not run as root.</source>
        <translation>La page web ne peut pas être affichée : le moteur web ne fonctionne pas en tant que root.</translation>
    </message>
    <message>
        <source>The web page cannot be shown: the web engine is not installed.</source>
        <translation>La page web ne peut pas être affichée : le moteur web n'est pas installé.</translation>
    </message>
</context>
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>The connection was lost. Reconnecting...</source>
        <translation>La connexion a été perdue. Reconnexion...</translation>
    </message>
    <message>
        <source>Connected again.</source>
        <translation>De nouveau connecté.</translation>
    </message>
    <message>
        <source>Reconnecting stopped: the server refused the connection.</source>
        <translation>Reconnexion arrêtée : le serveur a refusé la connexion.</translation>
    </message>
    <message>
        <source>Reconnecting stopped: the server refused the connection (%1).</source>
        <translation>Reconnexion arrêtée : le serveur a refusé la connexion (%1).</translation>
    </message>
    <message>
        <source>Reconnecting stopped: the server's certificate is not trusted.</source>
        <translation>Reconnexion arrêtée : le certificat du serveur n'est pas reconnu comme fiable.</translation>
    </message>
    <message>
        <source>Reconnecting was cancelled.</source>
        <translation>Reconnexion annulée.</translation>
    </message>
    <message>
        <source>Chat room closed</source>
        <translation>Salon fermé</translation>
    </message>
    <message>
        <source>Chat rooms closed</source>
        <translation>Salons fermés</translation>
    </message>
    <message>
        <source>The chat room %1 was closed. %2</source>
        <translation>Le salon %1 a été fermé. %2</translation>
    </message>
    <message>
        <source>The chat rooms %1 were closed. %2</source>
        <translation>Les salons %1 ont été fermés. %2</translation>
    </message>
</context>
<context>
    <name>NyConnectWidget</name>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnexion...</translation>
    </message>
</context>
<context>
    <name>NyServiceWidget</name>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnexion...</translation>
    </message>
</context>
</TS>
