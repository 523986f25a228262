<?xml version="1.0"?>
<!DOCTYPE t [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<tileset name="&x;" tilewidth="32" tileheight="32"/>
