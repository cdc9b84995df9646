<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyNewServiceList</name>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
</context>
<context>
    <name>NyServiceIndexList</name>
    <message>
        <source>Delete account : </source>
        <translation>Supprimer le compte : </translation>
    </message>
    <message>
        <source> ?</source>
        <translation> ?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Identité</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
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
        <translation>Pseudo :</translation>
    </message>
    <message>
        <source>Status :</source>
        <translation>Statut :</translation>
    </message>
    <message>
        <source>Detail :</source>
        <translation>Détail :</translation>
    </message>
    <message>
        <source>Change photo</source>
        <translation>Changer de photo</translation>
    </message>
    <message>
        <source>Change theme</source>
        <translation>Changer de thème</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Attacher</translation>
    </message>
    <message>
        <source>Change font</source>
        <translation>Changer la police</translation>
    </message>
    <message>
        <source>Change bubble color</source>
        <translation>Changer la couleur des bulles</translation>
    </message>
    <message>
        <source>Change text color</source>
        <translation>Changer la couleur du texte</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source> already taken by an identity.</source>
        <translation> est déjà pris par une identité.</translation>
    </message>
    <message>
        <source>Hello world</source>
        <translation>Bonjour tout le monde</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Absent</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Occupé</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Invisible</translation>
    </message>
    <message>
        <source>Detach interface</source>
        <translation>Détacher l'interface</translation>
    </message>
    <message>
        <source>Attach interface</source>
        <translation>Attacher l'interface</translation>
    </message>
</context>
</TS>
