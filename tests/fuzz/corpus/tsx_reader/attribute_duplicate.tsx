<?xml version="1.0" encoding="UTF-8"?>
<tileset tilewidth="32" tilewidth="16" tileheight="32"/>
