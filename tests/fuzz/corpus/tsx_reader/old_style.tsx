<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="Tiles" tilewidth="32" tileheight="32" tilecount="1024" columns="32">
 <image source="Tiles.bmp" width="1024" height="1024"/>
 <wangsets>
  <wangset name="Old" tile="-1">
   <wangcornercolor name="A" color="#ff0000" tile="-1" probability="1"/>
   <wangtile tileid="0" wangid="0x11111111"/>
  </wangset>
 </wangsets>
</tileset>
