<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyServiceOptionList</name>
    <message>
        <source>Edit service</source>
        <translation>Modifier le service</translation>
    </message>
    <message>
        <source>Delete service</source>
        <translation>Supprimer le service</translation>
    </message>
</context>
<context>
    <name>NyServiceList</name>
    <message>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Login :</source>
        <translation>Identifiant :</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Login already created.</source>
        <translation>Identifiant déjà créé.</translation>
    </message>
    <message>
        <source>Please enter a login.</source>
        <translation>Veuillez saisir un identifiant.</translation>
    </message>
    <message>
        <source>Don't forget your Password.</source>
        <translation>N'oubliez pas votre mot de passe.</translation>
    </message>
</context>
<context>
    <name>NyAdvancedList</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Change Photo</source>
        <translation>Changer de photo</translation>
    </message>
    <message>
        <source>Change theme</source>
        <translation>Changer de thème</translation>
    </message>
</context>
<context>
    <name>NyThemeList</name>
    <message>
        <source>Theme</source>
        <translation>Thème</translation>
    </message>
</context>
<context>
    <name>NyPhotoList</name>
    <message>
        <source>Photo</source>
        <translation>Photo</translation>
    </message>
</context>
<context>
    <name>NyEditUserList</name>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Service :</source>
        <translation>Service :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>Adresse :</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identité</translation>
    </message>
    <message>
        <source> already exists.</source>
        <translation> existe déjà.</translation>
    </message>
    <message>
        <source>Please enter a name.</source>
        <translation>Veuillez saisir un nom.</translation>
    </message>
    <message>
        <source>Please enter a pass.</source>
        <translation>Veuillez saisir un mot de passe.</translation>
    </message>
</context>
<context>
    <name>NyAccountList</name>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Create my account</source>
        <translation>Créer mon compte</translation>
    </message>
    <message>
        <source>Or...</source>
        <translation>Ou...</translation>
    </message>
    <message>
        <source>I have an account</source>
        <translation>J'ai un compte</translation>
    </message>
</context>
<context>
    <name>NyLanguageList</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
</context>
<context>
    <name>NyRegisterList</name>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
</context>
<context>
    <name>NyRegisterList</name>
    <message>
        <source>Register</source>
        <translation>S'inscrire</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Login :</source>
        <translation>Identifiant :</translation>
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
        <source>Pass</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Retype pass :</source>
        <translation>Retapez le mot de passe :</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Please enter a login.</source>
        <translation>Veuillez saisir un identifiant.</translation>
    </message>
    <message>
        <source>Please enter a server.</source>
        <translation>Veuillez saisir un serveur.</translation>
    </message>
    <message>
        <source>Please enter a pass.</source>
        <translation>Veuillez saisir un mot de passe.</translation>
    </message>
    <message>
        <source>Please retype your pass.</source>
        <translation>Veuillez retaper votre mot de passe.</translation>
    </message>
    <message>
        <source>Password differs.</source>
        <translation>Les mots de passe diffèrent.</translation>
    </message>
    <message>
        <source>Registering...</source>
        <translation>Inscription en cours...</translation>
    </message>
    <message>
        <source>Cannot connect to server</source>
        <translation>Impossible de se connecter au serveur</translation>
    </message>
    <message>
        <source>Registration failed</source>
        <translation>L'inscription a échoué</translation>
    </message>
    <message>
        <source>Server timeout</source>
        <translation>Le serveur ne répond pas</translation>
    </message>
    <message>
        <source>Modify account</source>
        <translation>Modifier le compte</translation>
    </message>
</context>
</TS>
