<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyContactList</name>
    <message>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titre</translation>
    </message>
</context>
<context>
    <name>NyServiceContactList</name>
    <message>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Salons</translation>
    </message>
    <message>
        <source>Chat users</source>
        <translation>Membres des salons</translation>
    </message>
    <message>
        <source>Not in list</source>
        <translation>Hors de la liste</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>NyConnectWidget</name>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Disconnecting...</source>
        <translation>Déconnexion...</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
</context>
<context>
    <name>NyRegisterUserWidget</name>
    <message>
        <source>Add contacts:</source>
        <translation>Ajouter des contacts :</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Add the server part (name@server) to: %1</source>
        <translation>Ajoutez le serveur (nom@serveur) à : %1</translation>
    </message>
</context>
<context>
    <name>NyContact_menuList</name>
    <message>
        <source>Add contact</source>
        <translation>Ajouter un contact</translation>
    </message>
    <message>
        <source>Disconnect service</source>
        <translation>Déconnecter le compte</translation>
    </message>
</context>
<context>
    <name>NyContactView_menuList</name>
    <message>
        <source>List view</source>
        <translation>Affichage de la liste</translation>
    </message>
    <message>
        <source>Global list</source>
        <translation>Liste globale</translation>
    </message>
    <message>
        <source>Grouped list</source>
        <translation>Liste par compte</translation>
    </message>
    <message>
        <source>Contact view</source>
        <translation>Affichage des contacts</translation>
    </message>
    <message>
        <source>Tiny contacts</source>
        <translation>Petits contacts</translation>
    </message>
    <message>
        <source>Medium contacts</source>
        <translation>Contacts moyens</translation>
    </message>
    <message>
        <source>Large contacts</source>
        <translation>Grands contacts</translation>
    </message>
</context>
<context>
    <name>NyContactAdd_menuList</name>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Ajouter un contact</translation>
    </message>
    <message>
        <source>Add chat</source>
        <translation>Ajouter un salon</translation>
    </message>
    <message>
        <source>Add account</source>
        <translation>Ajouter un compte</translation>
    </message>
</context>
<context>
    <name>NyContactAddUser_menuList</name>
    <message>
        <source>Add contacts</source>
        <translation>Ajouter des contacts</translation>
    </message>
</context>
<context>
    <name>NyContactAddChat_menuList</name>
    <message>
        <source>Add chats</source>
        <translation>Ajouter des salons</translation>
    </message>
</context>
</TS>
