<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="Tiles" tilewidth="32" tileheight="32" tilecount="1024" columns="32">
 <image source="Tiles.bmp" width="1024" height="1024"/>
 <wangsets>
  <wangset name="Set" type="corner" tile="-1">
   <wangcolor name="C0" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C1" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C2" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C3" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C4" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C5" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C6" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C7" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C8" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C9" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C10" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C11" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C12" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C13" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C14" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C15" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C16" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C17" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C18" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C19" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C20" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C21" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C22" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C23" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C24" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C25" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C26" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C27" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C28" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C29" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C30" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C31" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C32" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C33" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C34" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C35" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C36" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C37" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C38" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C39" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C40" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C41" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C42" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C43" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C44" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C45" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C46" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C47" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C48" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C49" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C50" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C51" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C52" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C53" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C54" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C55" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C56" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C57" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C58" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C59" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C60" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C61" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C62" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C63" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C64" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C65" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C66" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C67" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C68" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C69" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C70" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C71" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C72" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C73" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C74" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C75" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C76" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C77" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C78" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C79" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C80" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C81" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C82" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C83" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C84" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C85" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C86" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C87" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C88" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C89" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C90" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C91" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C92" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C93" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C94" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C95" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C96" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C97" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C98" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C99" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C100" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C101" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C102" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C103" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C104" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C105" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C106" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C107" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C108" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C109" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C110" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C111" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C112" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C113" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C114" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C115" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C116" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C117" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C118" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C119" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C120" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C121" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C122" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C123" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C124" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C125" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C126" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C127" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C128" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C129" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C130" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C131" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C132" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C133" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C134" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C135" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C136" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C137" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C138" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C139" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C140" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C141" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C142" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C143" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C144" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C145" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C146" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C147" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C148" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C149" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C150" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C151" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C152" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C153" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C154" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C155" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C156" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C157" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C158" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C159" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C160" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C161" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C162" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C163" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C164" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C165" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C166" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C167" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C168" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C169" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C170" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C171" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C172" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C173" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C174" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C175" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C176" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C177" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C178" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C179" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C180" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C181" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C182" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C183" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C184" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C185" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C186" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C187" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C188" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C189" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C190" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C191" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C192" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C193" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C194" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C195" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C196" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C197" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C198" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C199" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C200" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C201" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C202" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C203" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C204" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C205" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C206" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C207" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C208" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C209" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C210" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C211" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C212" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C213" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C214" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C215" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C216" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C217" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C218" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C219" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C220" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C221" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C222" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C223" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C224" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C225" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C226" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C227" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C228" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C229" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C230" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C231" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C232" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C233" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C234" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C235" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C236" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C237" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C238" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C239" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C240" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C241" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C242" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C243" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C244" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C245" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C246" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C247" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C248" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C249" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C250" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C251" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C252" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C253" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C254" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C255" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C256" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C257" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C258" color="#ff0000" tile="-1" probability="1"/>
   <wangcolor name="C259" color="#ff0000" tile="-1" probability="1"/>
   <wangtile tileid="0" wangid="0,1,0,1,0,1,0,1"/>
   <wangtile tileid="1" wangid="0,2,0,2,0,2,0,2"/>
   <wangtile tileid="2" wangid="0,3,0,3,0,3,0,3"/>
   <wangtile tileid="3" wangid="0,4,0,4,0,4,0,4"/>
   <wangtile tileid="4" wangid="0,5,0,5,0,5,0,5"/>
   <wangtile tileid="5" wangid="0,6,0,6,0,6,0,6"/>
   <wangtile tileid="6" wangid="0,7,0,7,0,7,0,7"/>
   <wangtile tileid="7" wangid="0,8,0,8,0,8,0,8"/>
   <wangtile tileid="8" wangid="0,9,0,9,0,9,0,9"/>
   <wangtile tileid="9" wangid="0,10,0,10,0,10,0,10"/>
   <wangtile tileid="10" wangid="0,11,0,11,0,11,0,11"/>
   <wangtile tileid="11" wangid="0,12,0,12,0,12,0,12"/>
   <wangtile tileid="12" wangid="0,13,0,13,0,13,0,13"/>
   <wangtile tileid="13" wangid="0,14,0,14,0,14,0,14"/>
   <wangtile tileid="14" wangid="0,15,0,15,0,15,0,15"/>
   <wangtile tileid="15" wangid="0,16,0,16,0,16,0,16"/>
   <wangtile tileid="16" wangid="0,17,0,17,0,17,0,17"/>
   <wangtile tileid="17" wangid="0,18,0,18,0,18,0,18"/>
   <wangtile tileid="18" wangid="0,19,0,19,0,19,0,19"/>
   <wangtile tileid="19" wangid="0,20,0,20,0,20,0,20"/>
   <wangtile tileid="20" wangid="0,21,0,21,0,21,0,21"/>
   <wangtile tileid="21" wangid="0,22,0,22,0,22,0,22"/>
   <wangtile tileid="22" wangid="0,23,0,23,0,23,0,23"/>
   <wangtile tileid="23" wangid="0,24,0,24,0,24,0,24"/>
   <wangtile tileid="24" wangid="0,25,0,25,0,25,0,25"/>
   <wangtile tileid="25" wangid="0,26,0,26,0,26,0,26"/>
   <wangtile tileid="26" wangid="0,27,0,27,0,27,0,27"/>
   <wangtile tileid="27" wangid="0,28,0,28,0,28,0,28"/>
   <wangtile tileid="28" wangid="0,29,0,29,0,29,0,29"/>
   <wangtile tileid="29" wangid="0,30,0,30,0,30,0,30"/>
   <wangtile tileid="30" wangid="0,31,0,31,0,31,0,31"/>
   <wangtile tileid="31" wangid="0,32,0,32,0,32,0,32"/>
   <wangtile tileid="32" wangid="0,33,0,33,0,33,0,33"/>
   <wangtile tileid="33" wangid="0,34,0,34,0,34,0,34"/>
   <wangtile tileid="34" wangid="0,35,0,35,0,35,0,35"/>
   <wangtile tileid="35" wangid="0,36,0,36,0,36,0,36"/>
   <wangtile tileid="36" wangid="0,37,0,37,0,37,0,37"/>
   <wangtile tileid="37" wangid="0,38,0,38,0,38,0,38"/>
   <wangtile tileid="38" wangid="0,39,0,39,0,39,0,39"/>
   <wangtile tileid="39" wangid="0,40,0,40,0,40,0,40"/>
   <wangtile tileid="40" wangid="0,41,0,41,0,41,0,41"/>
   <wangtile tileid="41" wangid="0,42,0,42,0,42,0,42"/>
   <wangtile tileid="42" wangid="0,43,0,43,0,43,0,43"/>
   <wangtile tileid="43" wangid="0,44,0,44,0,44,0,44"/>
   <wangtile tileid="44" wangid="0,45,0,45,0,45,0,45"/>
   <wangtile tileid="45" wangid="0,46,0,46,0,46,0,46"/>
   <wangtile tileid="46" wangid="0,47,0,47,0,47,0,47"/>
   <wangtile tileid="47" wangid="0,48,0,48,0,48,0,48"/>
   <wangtile tileid="48" wangid="0,49,0,49,0,49,0,49"/>
   <wangtile tileid="49" wangid="0,50,0,50,0,50,0,50"/>
   <wangtile tileid="50" wangid="0,51,0,51,0,51,0,51"/>
   <wangtile tileid="51" wangid="0,52,0,52,0,52,0,52"/>
   <wangtile tileid="52" wangid="0,53,0,53,0,53,0,53"/>
   <wangtile tileid="53" wangid="0,54,0,54,0,54,0,54"/>
   <wangtile tileid="54" wangid="0,55,0,55,0,55,0,55"/>
   <wangtile tileid="55" wangid="0,56,0,56,0,56,0,56"/>
   <wangtile tileid="56" wangid="0,57,0,57,0,57,0,57"/>
   <wangtile tileid="57" wangid="0,58,0,58,0,58,0,58"/>
   <wangtile tileid="58" wangid="0,59,0,59,0,59,0,59"/>
   <wangtile tileid="59" wangid="0,60,0,60,0,60,0,60"/>
   <wangtile tileid="60" wangid="0,61,0,61,0,61,0,61"/>
   <wangtile tileid="61" wangid="0,62,0,62,0,62,0,62"/>
   <wangtile tileid="62" wangid="0,63,0,63,0,63,0,63"/>
   <wangtile tileid="63" wangid="0,64,0,64,0,64,0,64"/>
   <wangtile tileid="64" wangid="0,65,0,65,0,65,0,65"/>
   <wangtile tileid="65" wangid="0,66,0,66,0,66,0,66"/>
   <wangtile tileid="66" wangid="0,67,0,67,0,67,0,67"/>
   <wangtile tileid="67" wangid="0,68,0,68,0,68,0,68"/>
   <wangtile tileid="68" wangid="0,69,0,69,0,69,0,69"/>
   <wangtile tileid="69" wangid="0,70,0,70,0,70,0,70"/>
   <wangtile tileid="70" wangid="0,71,0,71,0,71,0,71"/>
   <wangtile tileid="71" wangid="0,72,0,72,0,72,0,72"/>
   <wangtile tileid="72" wangid="0,73,0,73,0,73,0,73"/>
   <wangtile tileid="73" wangid="0,74,0,74,0,74,0,74"/>
   <wangtile tileid="74" wangid="0,75,0,75,0,75,0,75"/>
   <wangtile tileid="75" wangid="0,76,0,76,0,76,0,76"/>
   <wangtile tileid="76" wangid="0,77,0,77,0,77,0,77"/>
   <wangtile tileid="77" wangid="0,78,0,78,0,78,0,78"/>
   <wangtile tileid="78" wangid="0,79,0,79,0,79,0,79"/>
   <wangtile tileid="79" wangid="0,80,0,80,0,80,0,80"/>
   <wangtile tileid="80" wangid="0,81,0,81,0,81,0,81"/>
   <wangtile tileid="81" wangid="0,82,0,82,0,82,0,82"/>
   <wangtile tileid="82" wangid="0,83,0,83,0,83,0,83"/>
   <wangtile tileid="83" wangid="0,84,0,84,0,84,0,84"/>
   <wangtile tileid="84" wangid="0,85,0,85,0,85,0,85"/>
   <wangtile tileid="85" wangid="0,86,0,86,0,86,0,86"/>
   <wangtile tileid="86" wangid="0,87,0,87,0,87,0,87"/>
   <wangtile tileid="87" wangid="0,88,0,88,0,88,0,88"/>
   <wangtile tileid="88" wangid="0,89,0,89,0,89,0,89"/>
   <wangtile tileid="89" wangid="0,90,0,90,0,90,0,90"/>
   <wangtile tileid="90" wangid="0,91,0,91,0,91,0,91"/>
   <wangtile tileid="91" wangid="0,92,0,92,0,92,0,92"/>
   <wangtile tileid="92" wangid="0,93,0,93,0,93,0,93"/>
   <wangtile tileid="93" wangid="0,94,0,94,0,94,0,94"/>
   <wangtile tileid="94" wangid="0,95,0,95,0,95,0,95"/>
   <wangtile tileid="95" wangid="0,96,0,96,0,96,0,96"/>
   <wangtile tileid="96" wangid="0,97,0,97,0,97,0,97"/>
   <wangtile tileid="97" wangid="0,98,0,98,0,98,0,98"/>
   <wangtile tileid="98" wangid="0,99,0,99,0,99,0,99"/>
   <wangtile tileid="99" wangid="0,100,0,100,0,100,0,100"/>
   <wangtile tileid="100" wangid="0,101,0,101,0,101,0,101"/>
   <wangtile tileid="101" wangid="0,102,0,102,0,102,0,102"/>
   <wangtile tileid="102" wangid="0,103,0,103,0,103,0,103"/>
   <wangtile tileid="103" wangid="0,104,0,104,0,104,0,104"/>
   <wangtile tileid="104" wangid="0,105,0,105,0,105,0,105"/>
   <wangtile tileid="105" wangid="0,106,0,106,0,106,0,106"/>
   <wangtile tileid="106" wangid="0,107,0,107,0,107,0,107"/>
   <wangtile tileid="107" wangid="0,108,0,108,0,108,0,108"/>
   <wangtile tileid="108" wangid="0,109,0,109,0,109,0,109"/>
   <wangtile tileid="109" wangid="0,110,0,110,0,110,0,110"/>
   <wangtile tileid="110" wangid="0,111,0,111,0,111,0,111"/>
   <wangtile tileid="111" wangid="0,112,0,112,0,112,0,112"/>
   <wangtile tileid="112" wangid="0,113,0,113,0,113,0,113"/>
   <wangtile tileid="113" wangid="0,114,0,114,0,114,0,114"/>
   <wangtile tileid="114" wangid="0,115,0,115,0,115,0,115"/>
   <wangtile tileid="115" wangid="0,116,0,116,0,116,0,116"/>
   <wangtile tileid="116" wangid="0,117,0,117,0,117,0,117"/>
   <wangtile tileid="117" wangid="0,118,0,118,0,118,0,118"/>
   <wangtile tileid="118" wangid="0,119,0,119,0,119,0,119"/>
   <wangtile tileid="119" wangid="0,120,0,120,0,120,0,120"/>
   <wangtile tileid="120" wangid="0,121,0,121,0,121,0,121"/>
   <wangtile tileid="121" wangid="0,122,0,122,0,122,0,122"/>
   <wangtile tileid="122" wangid="0,123,0,123,0,123,0,123"/>
   <wangtile tileid="123" wangid="0,124,0,124,0,124,0,124"/>
   <wangtile tileid="124" wangid="0,125,0,125,0,125,0,125"/>
   <wangtile tileid="125" wangid="0,126,0,126,0,126,0,126"/>
   <wangtile tileid="126" wangid="0,127,0,127,0,127,0,127"/>
   <wangtile tileid="127" wangid="0,128,0,128,0,128,0,128"/>
   <wangtile tileid="128" wangid="0,129,0,129,0,129,0,129"/>
   <wangtile tileid="129" wangid="0,130,0,130,0,130,0,130"/>
   <wangtile tileid="130" wangid="0,131,0,131,0,131,0,131"/>
   <wangtile tileid="131" wangid="0,132,0,132,0,132,0,132"/>
   <wangtile tileid="132" wangid="0,133,0,133,0,133,0,133"/>
   <wangtile tileid="133" wangid="0,134,0,134,0,134,0,134"/>
   <wangtile tileid="134" wangid="0,135,0,135,0,135,0,135"/>
   <wangtile tileid="135" wangid="0,136,0,136,0,136,0,136"/>
   <wangtile tileid="136" wangid="0,137,0,137,0,137,0,137"/>
   <wangtile tileid="137" wangid="0,138,0,138,0,138,0,138"/>
   <wangtile tileid="138" wangid="0,139,0,139,0,139,0,139"/>
   <wangtile tileid="139" wangid="0,140,0,140,0,140,0,140"/>
   <wangtile tileid="140" wangid="0,141,0,141,0,141,0,141"/>
   <wangtile tileid="141" wangid="0,142,0,142,0,142,0,142"/>
   <wangtile tileid="142" wangid="0,143,0,143,0,143,0,143"/>
   <wangtile tileid="143" wangid="0,144,0,144,0,144,0,144"/>
   <wangtile tileid="144" wangid="0,145,0,145,0,145,0,145"/>
   <wangtile tileid="145" wangid="0,146,0,146,0,146,0,146"/>
   <wangtile tileid="146" wangid="0,147,0,147,0,147,0,147"/>
   <wangtile tileid="147" wangid="0,148,0,148,0,148,0,148"/>
   <wangtile tileid="148" wangid="0,149,0,149,0,149,0,149"/>
   <wangtile tileid="149" wangid="0,150,0,150,0,150,0,150"/>
   <wangtile tileid="150" wangid="0,151,0,151,0,151,0,151"/>
   <wangtile tileid="151" wangid="0,152,0,152,0,152,0,152"/>
   <wangtile tileid="152" wangid="0,153,0,153,0,153,0,153"/>
   <wangtile tileid="153" wangid="0,154,0,154,0,154,0,154"/>
   <wangtile tileid="154" wangid="0,155,0,155,0,155,0,155"/>
   <wangtile tileid="155" wangid="0,156,0,156,0,156,0,156"/>
   <wangtile tileid="156" wangid="0,157,0,157,0,157,0,157"/>
   <wangtile tileid="157" wangid="0,158,0,158,0,158,0,158"/>
   <wangtile tileid="158" wangid="0,159,0,159,0,159,0,159"/>
   <wangtile tileid="159" wangid="0,160,0,160,0,160,0,160"/>
   <wangtile tileid="160" wangid="0,161,0,161,0,161,0,161"/>
   <wangtile tileid="161" wangid="0,162,0,162,0,162,0,162"/>
   <wangtile tileid="162" wangid="0,163,0,163,0,163,0,163"/>
   <wangtile tileid="163" wangid="0,164,0,164,0,164,0,164"/>
   <wangtile tileid="164" wangid="0,165,0,165,0,165,0,165"/>
   <wangtile tileid="165" wangid="0,166,0,166,0,166,0,166"/>
   <wangtile tileid="166" wangid="0,167,0,167,0,167,0,167"/>
   <wangtile tileid="167" wangid="0,168,0,168,0,168,0,168"/>
   <wangtile tileid="168" wangid="0,169,0,169,0,169,0,169"/>
   <wangtile tileid="169" wangid="0,170,0,170,0,170,0,170"/>
   <wangtile tileid="170" wangid="0,171,0,171,0,171,0,171"/>
   <wangtile tileid="171" wangid="0,172,0,172,0,172,0,172"/>
   <wangtile tileid="172" wangid="0,173,0,173,0,173,0,173"/>
   <wangtile tileid="173" wangid="0,174,0,174,0,174,0,174"/>
   <wangtile tileid="174" wangid="0,175,0,175,0,175,0,175"/>
   <wangtile tileid="175" wangid="0,176,0,176,0,176,0,176"/>
   <wangtile tileid="176" wangid="0,177,0,177,0,177,0,177"/>
   <wangtile tileid="177" wangid="0,178,0,178,0,178,0,178"/>
   <wangtile tileid="178" wangid="0,179,0,179,0,179,0,179"/>
   <wangtile tileid="179" wangid="0,180,0,180,0,180,0,180"/>
   <wangtile tileid="180" wangid="0,181,0,181,0,181,0,181"/>
   <wangtile tileid="181" wangid="0,182,0,182,0,182,0,182"/>
   <wangtile tileid="182" wangid="0,183,0,183,0,183,0,183"/>
   <wangtile tileid="183" wangid="0,184,0,184,0,184,0,184"/>
   <wangtile tileid="184" wangid="0,185,0,185,0,185,0,185"/>
   <wangtile tileid="185" wangid="0,186,0,186,0,186,0,186"/>
   <wangtile tileid="186" wangid="0,187,0,187,0,187,0,187"/>
   <wangtile tileid="187" wangid="0,188,0,188,0,188,0,188"/>
   <wangtile tileid="188" wangid="0,189,0,189,0,189,0,189"/>
   <wangtile tileid="189" wangid="0,190,0,190,0,190,0,190"/>
   <wangtile tileid="190" wangid="0,191,0,191,0,191,0,191"/>
   <wangtile tileid="191" wangid="0,192,0,192,0,192,0,192"/>
   <wangtile tileid="192" wangid="0,193,0,193,0,193,0,193"/>
   <wangtile tileid="193" wangid="0,194,0,194,0,194,0,194"/>
   <wangtile tileid="194" wangid="0,195,0,195,0,195,0,195"/>
   <wangtile tileid="195" wangid="0,196,0,196,0,196,0,196"/>
   <wangtile tileid="196" wangid="0,197,0,197,0,197,0,197"/>
   <wangtile tileid="197" wangid="0,198,0,198,0,198,0,198"/>
   <wangtile tileid="198" wangid="0,199,0,199,0,199,0,199"/>
   <wangtile tileid="199" wangid="0,200,0,200,0,200,0,200"/>
   <wangtile tileid="200" wangid="0,201,0,201,0,201,0,201"/>
   <wangtile tileid="201" wangid="0,202,0,202,0,202,0,202"/>
   <wangtile tileid="202" wangid="0,203,0,203,0,203,0,203"/>
   <wangtile tileid="203" wangid="0,204,0,204,0,204,0,204"/>
   <wangtile tileid="204" wangid="0,205,0,205,0,205,0,205"/>
   <wangtile tileid="205" wangid="0,206,0,206,0,206,0,206"/>
   <wangtile tileid="206" wangid="0,207,0,207,0,207,0,207"/>
   <wangtile tileid="207" wangid="0,208,0,208,0,208,0,208"/>
   <wangtile tileid="208" wangid="0,209,0,209,0,209,0,209"/>
   <wangtile tileid="209" wangid="0,210,0,210,0,210,0,210"/>
   <wangtile tileid="210" wangid="0,211,0,211,0,211,0,211"/>
   <wangtile tileid="211" wangid="0,212,0,212,0,212,0,212"/>
   <wangtile tileid="212" wangid="0,213,0,213,0,213,0,213"/>
   <wangtile tileid="213" wangid="0,214,0,214,0,214,0,214"/>
   <wangtile tileid="214" wangid="0,215,0,215,0,215,0,215"/>
   <wangtile tileid="215" wangid="0,216,0,216,0,216,0,216"/>
   <wangtile tileid="216" wangid="0,217,0,217,0,217,0,217"/>
   <wangtile tileid="217" wangid="0,218,0,218,0,218,0,218"/>
   <wangtile tileid="218" wangid="0,219,0,219,0,219,0,219"/>
   <wangtile tileid="219" wangid="0,220,0,220,0,220,0,220"/>
   <wangtile tileid="220" wangid="0,221,0,221,0,221,0,221"/>
   <wangtile tileid="221" wangid="0,222,0,222,0,222,0,222"/>
   <wangtile tileid="222" wangid="0,223,0,223,0,223,0,223"/>
   <wangtile tileid="223" wangid="0,224,0,224,0,224,0,224"/>
   <wangtile tileid="224" wangid="0,225,0,225,0,225,0,225"/>
   <wangtile tileid="225" wangid="0,226,0,226,0,226,0,226"/>
   <wangtile tileid="226" wangid="0,227,0,227,0,227,0,227"/>
   <wangtile tileid="227" wangid="0,228,0,228,0,228,0,228"/>
   <wangtile tileid="228" wangid="0,229,0,229,0,229,0,229"/>
   <wangtile tileid="229" wangid="0,230,0,230,0,230,0,230"/>
   <wangtile tileid="230" wangid="0,231,0,231,0,231,0,231"/>
   <wangtile tileid="231" wangid="0,232,0,232,0,232,0,232"/>
   <wangtile tileid="232" wangid="0,233,0,233,0,233,0,233"/>
   <wangtile tileid="233" wangid="0,234,0,234,0,234,0,234"/>
   <wangtile tileid="234" wangid="0,235,0,235,0,235,0,235"/>
   <wangtile tileid="235" wangid="0,236,0,236,0,236,0,236"/>
   <wangtile tileid="236" wangid="0,237,0,237,0,237,0,237"/>
   <wangtile tileid="237" wangid="0,238,0,238,0,238,0,238"/>
   <wangtile tileid="238" wangid="0,239,0,239,0,239,0,239"/>
   <wangtile tileid="239" wangid="0,240,0,240,0,240,0,240"/>
   <wangtile tileid="240" wangid="0,241,0,241,0,241,0,241"/>
   <wangtile tileid="241" wangid="0,242,0,242,0,242,0,242"/>
   <wangtile tileid="242" wangid="0,243,0,243,0,243,0,243"/>
   <wangtile tileid="243" wangid="0,244,0,244,0,244,0,244"/>
   <wangtile tileid="244" wangid="0,245,0,245,0,245,0,245"/>
   <wangtile tileid="245" wangid="0,246,0,246,0,246,0,246"/>
   <wangtile tileid="246" wangid="0,247,0,247,0,247,0,247"/>
   <wangtile tileid="247" wangid="0,248,0,248,0,248,0,248"/>
   <wangtile tileid="248" wangid="0,249,0,249,0,249,0,249"/>
   <wangtile tileid="249" wangid="0,250,0,250,0,250,0,250"/>
   <wangtile tileid="250" wangid="0,251,0,251,0,251,0,251"/>
   <wangtile tileid="251" wangid="0,252,0,252,0,252,0,252"/>
   <wangtile tileid="252" wangid="0,253,0,253,0,253,0,253"/>
   <wangtile tileid="253" wangid="0,254,0,254,0,254,0,254"/>
  </wangset>
 </wangsets>
</tileset>
