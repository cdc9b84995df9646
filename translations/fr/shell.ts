<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyContextualView</name>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>NyConfirmList</name>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Yes please !</source>
        <translation>Oui merci !</translation>
    </message>
    <message>
        <source>No thanks !</source>
        <translation>Non merci !</translation>
    </message>
</context>
<context>
    <name>NyConfirmItemList</name>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>NyStatus_menuList</name>
    <message>
        <source>Detail :</source>
        <translation>Détail :</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>Plus...</translation>
    </message>
</context>
<context>
    <name>NyAccountChooser</name>
    <message>
        <source>Who :</source>
        <translation>Qui :</translation>
    </message>
</context>
</TS>
