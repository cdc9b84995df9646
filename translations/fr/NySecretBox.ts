<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NySecretBox</name>
    <message>
        <source>the stored value is damaged</source>
        <translation>la valeur enregistrée est abîmée</translation>
    </message>
    <message>
        <source>the keyring is locked or does not answer</source>
        <translation>le trousseau est verrouillé ou ne répond pas</translation>
    </message>
    <message>
        <source>the key that sealed it is lost or the value is damaged</source>
        <translation>la clé qui l&apos;a scellée est perdue ou la valeur est abîmée</translation>
    </message>
    <message>
        <source>no key was found to open it</source>
        <translation>aucune clé n&apos;a été trouvée pour l&apos;ouvrir</translation>
    </message>
    <message>
        <source>the key file cannot be written</source>
        <translation>le fichier de clé ne peut pas être écrit</translation>
    </message>
</context>
</TS>
