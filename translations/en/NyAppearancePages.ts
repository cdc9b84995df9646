<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyPhotoList</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Your pictures</source>
        <translation>Your pictures</translation>
    </message>
    <message>
        <source>Default pictures</source>
        <translation>Default pictures</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>add</source>
        <translation>add</translation>
    </message>
    <message>
        <source>Keep photo ratio</source>
        <translation>Keep photo ratio</translation>
    </message>
    <message>
        <source>Picture cycle</source>
        <translation>Picture cycle</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Activate</translation>
    </message>
</context>
<context>
    <name>NyPhotoImport</name>
    <message>
        <source>Open Image</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Image Files (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>The picture %1 is too large: it may be at most %2 by %2 pixels.</source>
        <translation>The picture %1 is too large: it may be at most %2 by %2 pixels.</translation>
    </message>
    <message>
        <source>The file %1 is not a picture, or it is damaged.</source>
        <translation>The file %1 is not a picture, or it is damaged.</translation>
    </message>
</context>
<context>
    <name>NyColorList</name>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Custom color</source>
        <translation>Custom color</translation>
    </message>
</context>
<context>
    <name>NyThemeList</name>
    <message>
        <source>Themes</source>
        <translation>Themes</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Wallpapers</source>
        <translation>Wallpapers</translation>
    </message>
    <message>
        <source>No wallpaper</source>
        <translation>No wallpaper</translation>
    </message>
</context>
</TS>
