<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>NyPhotoList</name>
    <message>
        <source>Confirm</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Your pictures</source>
        <translation>Vos images</translation>
    </message>
    <message>
        <source>Default pictures</source>
        <translation>Images par défaut</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>add</source>
        <translation>ajouter</translation>
    </message>
    <message>
        <source>Keep photo ratio</source>
        <translation>Garder les proportions de la photo</translation>
    </message>
    <message>
        <source>Picture cycle</source>
        <translation>Défilement des photos</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Activer</translation>
    </message>
</context>
<context>
    <name>NyPhotoImport</name>
    <message>
        <source>Open Image</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Fichiers image (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>The picture %1 is too large: it may be at most %2 by %2 pixels.</source>
        <translation>L'image %1 est trop grande : elle peut mesurer au plus %2 sur %2 pixels.</translation>
    </message>
    <message>
        <source>The file %1 is not a picture, or it is damaged.</source>
        <translation>Le fichier %1 n'est pas une image, ou il est abîmé.</translation>
    </message>
</context>
<context>
    <name>NyColorList</name>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Custom color</source>
        <translation>Couleur personnalisée</translation>
    </message>
</context>
<context>
    <name>NyThemeList</name>
    <message>
        <source>Themes</source>
        <translation>Thèmes</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Wallpapers</source>
        <translation>Fonds d'écran</translation>
    </message>
    <message>
        <source>No wallpaper</source>
        <translation>Aucun fond d'écran</translation>
    </message>
</context>
</TS>
