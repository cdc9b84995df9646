<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyServiceOptionList</name>
    <message>
        <source>Edit service</source>
        <translation>Edit service</translation>
    </message>
    <message>
        <source>Delete service</source>
        <translation>Delete service</translation>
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
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Login :</source>
        <translation>Login :</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Pass :</translation>
    </message>
    <message>
        <source>Login already created.</source>
        <translation>Login already created.</translation>
    </message>
    <message>
        <source>Please enter a login.</source>
        <translation>Please enter a login.</translation>
    </message>
    <message>
        <source>Don't forget your Password.</source>
        <translation>Don't forget your Password.</translation>
    </message>
</context>
<context>
    <name>NyAdvancedList</name>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Change Photo</source>
        <translation>Change Photo</translation>
    </message>
    <message>
        <source>Change theme</source>
        <translation>Change theme</translation>
    </message>
</context>
<context>
    <name>NyThemeList</name>
    <message>
        <source>Theme</source>
        <translation>Theme</translation>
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
        <translation>Account</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Service :</source>
        <translation>Service :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>Address :</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Pass :</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source> already exists.</source>
        <translation> already exists.</translation>
    </message>
    <message>
        <source>Please enter a name.</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source>Please enter a pass.</source>
        <translation>Please enter a pass.</translation>
    </message>
</context>
<context>
    <name>NyAccountList</name>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Create my account</source>
        <translation>Create my account</translation>
    </message>
    <message>
        <source>Or...</source>
        <translation>Or...</translation>
    </message>
    <message>
        <source>I have an account</source>
        <translation>I have an account</translation>
    </message>
</context>
<context>
    <name>NyLanguageList</name>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>NyRegisterList</name>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
</context>
<context>
    <name>NyRegisterList</name>
    <message>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Login :</source>
        <translation>Login :</translation>
    </message>
    <message>
        <source>Server :</source>
        <translation>Server :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>Address :</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>Pass :</source>
        <translation>Pass :</translation>
    </message>
    <message>
        <source>Retype pass :</source>
        <translation>Retype pass :</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Please enter a login.</source>
        <translation>Please enter a login.</translation>
    </message>
    <message>
        <source>Please enter a server.</source>
        <translation>Please enter a server.</translation>
    </message>
    <message>
        <source>Please enter a pass.</source>
        <translation>Please enter a pass.</translation>
    </message>
    <message>
        <source>Please retype your pass.</source>
        <translation>Please retype your pass.</translation>
    </message>
    <message>
        <source>Password differs.</source>
        <translation>Password differs.</translation>
    </message>
    <message>
        <source>Registering...</source>
        <translation>Registering...</translation>
    </message>
    <message>
        <source>Cannot connect to server</source>
        <translation>Cannot connect to server</translation>
    </message>
    <message>
        <source>Registration failed</source>
        <translation>Registration failed</translation>
    </message>
    <message>
        <source>Server timeout</source>
        <translation>Server timeout</translation>
    </message>
    <message>
        <source>Modify account</source>
        <translation>Modify account</translation>
    </message>
</context>
</TS>
