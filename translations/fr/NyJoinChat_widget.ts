<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyJoinChat_widget</name>
    <message>
        <source>+ chat</source>
        <translation>+ salon</translation>
    </message>
    <message>
        <source>Join a chat</source>
        <translation>Rejoindre un salon</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Who :</source>
        <translation>Qui :</translation>
    </message>
    <message>
        <source>Room :</source>
        <translation>Salon :</translation>
    </message>
    <message>
        <source>Server :</source>
        <translation>Serveur :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>Adresse :</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Anyone</source>
        <translation>N'importe qui</translation>
    </message>
    <message>
        <source>Please enter a room.</source>
        <translation>Veuillez saisir un salon.</translation>
    </message>
    <message>
        <source>Please enter a server.</source>
        <translation>Veuillez saisir un serveur.</translation>
    </message>
    <message>
        <source>A room name holds no "@", "/" or space: put the server in the Server field.</source>
        <translation>Un nom de salon ne contient ni « @ », ni « / », ni espace : mettez le serveur dans le champ Serveur.</translation>
    </message>
    <message>
        <source>A server name holds only letters, digits, "-" and ".".</source>
        <translation>Un nom de serveur ne contient que des lettres, des chiffres, « - » et « . ».</translation>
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
        <translation>Supprimer</translation>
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
        <translation>Rejoindre le salon</translation>
    </message>
    <message>
        <source>Delete chat</source>
        <translation>Supprimer le salon</translation>
    </message>
</context>
<context>
    <name>NyContactAddChat_menuList</name>
    <message>
        <source>Room names</source>
        <translation>Noms des salons</translation>
    </message>
    <message>
        <source>:</source>
        <translation> :</translation>
    </message>
</context>
</TS>
