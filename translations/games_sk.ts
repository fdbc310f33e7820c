<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sk">
<context>
    <name>Board</name>
    <message>
        <source>row %1, column %2, %3</source>
        <extracomment>a cell of a board: its row and column from 1, then the game&apos;s words for what is in it</extracomment>
        <translation>riadok %1, stĺpec %2, %3</translation>
    </message>
    <message>
        <source>edge</source>
        <extracomment>said after the cell when a key would move the cell cursor off the board</extracomment>
        <translation>okraj</translation>
    </message>
    <message>
        <source>%1 %3</source>
        <extracomment>a mark on the row that R reads: %1 is the mark, %3 its column</extracomment>
        <translation>%1 %3</translation>
    </message>
    <message>
        <source>row %1 empty</source>
        <extracomment>R on a row with no mark; %1 is the row</extracomment>
        <translation>riadok %1 prázdny</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <extracomment>R: the row, then its marks, each with its column</extracomment>
        <translation>riadok %1: %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>a mark on the column that C reads: %1 is the mark, %2 its row</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>column %1 empty</source>
        <extracomment>C on a column with no mark; %1 is the column</extracomment>
        <translation>stĺpec %1 prázdny</translation>
    </message>
    <message>
        <source>column %1: %2</source>
        <extracomment>C: the column, then its marks, each with its row</extracomment>
        <translation>stĺpec %1: %2</translation>
    </message>
    <message>
        <source>%1 at row %2 column %3</source>
        <extracomment>a mark on a diagonal that D reads: %1 is the mark, %2 its row, %3 its column</extracomment>
        <translation>%1 v riadku %2 stĺpci %3</translation>
    </message>
    <message>
        <source>down right empty</source>
        <extracomment>D: the diagonal down to the right, with no mark</extracomment>
        <translation>nadol doprava prázdne</translation>
    </message>
    <message>
        <source>down right: %1</source>
        <extracomment>D: the diagonal down to the right, then its marks</extracomment>
        <translation>nadol doprava: %1</translation>
    </message>
    <message>
        <source>down left empty</source>
        <extracomment>D: the diagonal down to the left, with no mark</extracomment>
        <translation>nadol doľava prázdne</translation>
    </message>
    <message>
        <source>down left: %1</source>
        <extracomment>D: the diagonal down to the left, then its marks</extracomment>
        <translation>nadol doľava: %1</translation>
    </message>
</context>
<context>
    <name>Brenvik</name>
    <message>
        <source>The game is over: the new piece does not fit.</source>
        <extracomment>the well&apos;s description once the game is over</extracomment>
        <translation>Hra sa skončila: nový dielik sa nezmestí.</translation>
    </message>
    <message>
        <source>Brenvik</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>Brenvik</translation>
    </message>
    <message>
        <source>well</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>studňa</translation>
    </message>
    <message>
        <source>piece</source>
        <extracomment>a cell of the well&apos;s table that the falling piece covers</extracomment>
        <translation>dielik</translation>
    </message>
    <message>
        <source>empty</source>
        <extracomment>a free cell of the well&apos;s table</extracomment>
        <translation>prázdne</translation>
    </message>
    <message>
        <source>block</source>
        <extracomment>a cell of the well&apos;s table in the stack that landed pieces left</extracomment>
        <translation>kocka</translation>
    </message>
    <message>
        <source>J</source>
        <extracomment>the piece shaped as the letter J</extracomment>
        <translation>J</translation>
    </message>
    <message>
        <source>square</source>
        <extracomment>the piece of two by two cells</extracomment>
        <translation>štvorec</translation>
    </message>
    <message>
        <source>T</source>
        <extracomment>the piece shaped as the letter T</extracomment>
        <translation>T</translation>
    </message>
    <message>
        <source>bar</source>
        <extracomment>the piece of four cells in a line</extracomment>
        <translation>tyč</translation>
    </message>
    <message>
        <source>L</source>
        <extracomment>the piece shaped as the letter L</extracomment>
        <translation>L</translation>
    </message>
    <message>
        <source>S</source>
        <extracomment>the piece shaped as the letter S</extracomment>
        <translation>S</translation>
    </message>
    <message>
        <source>Z</source>
        <extracomment>the piece shaped as the letter Z</extracomment>
        <translation>Z</translation>
    </message>
    <message>
        <source>column %1</source>
        <extracomment>the one well column, 1 to 10 from the left, that an upright bar covers</extracomment>
        <translation>stĺpec %1</translation>
    </message>
    <message>
        <source>columns %1 to %2</source>
        <extracomment>the well columns, 1 to 10 from the left, that a piece covers</extracomment>
        <translation>stĺpce %1 až %2</translation>
    </message>
    <message>
        <source>landed</source>
        <extracomment>the falling piece can fall no further</extracomment>
        <translation>dopadol</translation>
    </message>
    <message>
        <source>falls %1</source>
        <extracomment>how many rows the falling piece can still fall</extracomment>
        <translation>klesne o %1</translation>
    </message>
    <message>
        <source>refused</source>
        <extracomment>a move or turn that the well does not allow</extracomment>
        <translation>nedá sa</translation>
    </message>
    <message>
        <source>1 row gone</source>
        <extracomment>a landing took out one full row</extracomment>
        <translation>zmizol 1 riadok</translation>
    </message>
    <message numerus="yes">
        <source>%n rows gone</source>
        <extracomment>a landing took out %n full rows, 2 to 4</extracomment>
        <translation>
            <numerusform>zmizol %n riadok</numerusform>
            <numerusform>zmizli %n riadky</numerusform>
            <numerusform>zmizlo %n riadkov</numerusform>
        </translation>
    </message>
    <message>
        <source>heights %1</source>
        <extracomment>the stack&apos;s height in each well column from the left, as S says it</extracomment>
        <translation>výšky %1</translation>
    </message>
    <message>
        <source>Left and Right move the piece, Up turns it, Down pushes it down, S says where it is and the stack.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>Šípky doľava a doprava posúvajú dielik, šípka hore ho otáča, šípka dole ho posúva nadol, S povie, kde je, a výšky kopy.</translation>
    </message>
</context>
<context>
    <name>Ladrim</name>
    <message>
        <source>Ladrim</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>Ladrim</translation>
    </message>
    <message>
        <source>board</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>hracia plocha</translation>
    </message>
    <message>
        <source>empty</source>
        <extracomment>a free cell of the board</extracomment>
        <translation>prázdne</translation>
    </message>
    <message>
        <source>%1 to move</source>
        <extracomment>whose turn it is; %1 is the player&apos;s letter, X or O</extracomment>
        <translation>na ťahu je %1</translation>
    </message>
    <message>
        <source>taken, %1</source>
        <extracomment>a press on a taken cell, refused; %1 is whose turn it still is</extracomment>
        <translation>obsadené, %1</translation>
    </message>
    <message>
        <source>no move yet</source>
        <extracomment>what L says before the first letter is placed</extracomment>
        <translation>zatiaľ žiadny ťah</translation>
    </message>
    <message>
        <source>last move %1 at row %2, column %3</source>
        <extracomment>what L says: %1 is the letter of the last move, X or O, then its row and column</extracomment>
        <translation>posledný ťah %1 v riadku %2, stĺpci %3</translation>
    </message>
    <message>
        <source>Five in a row wins. From row 1, column 1: arrows move, Space places, R, C, D and L read lines, F10 menu.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>Vyhráva päť v rade. Od riadka 1, stĺpca 1: šípky posúvajú kurzor, medzerník kladie, R, C, D a L čítajú rady, F10 ponuka.</translation>
    </message>
</context>
<context>
    <name>Vornel</name>
    <message>
        <source>Vornel</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>Vornel</translation>
    </message>
    <message>
        <source>board</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>hracia plocha</translation>
    </message>
    <message>
        <source>move number</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>číslo ťahu</translation>
    </message>
    <message>
        <source>empty</source>
        <extracomment>a cell with no mark</extracomment>
        <translation>prázdne</translation>
    </message>
    <message>
        <source>%1, struck</source>
        <extracomment>a cell of the five that is struck through; %1 is what it holds</extracomment>
        <translation>%1, prečiarknuté</translation>
    </message>
    <message>
        <source>%1 to move</source>
        <extracomment>whose turn it is; %1 is the mark as the game names it, kruzok or krizik</extracomment>
        <translation>na ťahu je %1</translation>
    </message>
    <message>
        <source>five struck from row %1, column %2 to row %3, column %4, %5 wins</source>
        <extracomment>the five struck through, from its first cell to its last; %5 is the winner&apos;s mark as the game names it, kruzok or krizik</extracomment>
        <translation>päťka prečiarknutá od riadka %1, stĺpca %2 po riadok %3, stĺpec %4, vyhráva %5</translation>
    </message>
    <message>
        <source>kruzok and krizik</source>
        <extracomment>both marks in one cell, as a line read by R, C or D lists them</extracomment>
        <translation>kruzok a krizik</translation>
    </message>
    <message>
        <source>no move yet</source>
        <extracomment>what L says before the first move</extracomment>
        <translation>zatiaľ žiadny ťah</translation>
    </message>
    <message>
        <source>last move %1 at row %2, column %3</source>
        <extracomment>what L says: %1 is the mark of the last move, kruzok or krizik, then its row and column</extracomment>
        <translation>posledný ťah %1 v riadku %2, stĺpci %3</translation>
    </message>
    <message>
        <source>%1 again, the move used, %2</source>
        <extracomment>a press on a cell that already holds the mover&apos;s mark: the move is spent all the same; %1 is the mark, %2 whose turn it is now</extracomment>
        <translation>%1 znova, ťah sa minul, %2</translation>
    </message>
    <message>
        <source>over %1, %2</source>
        <extracomment>a mark drawn over the other player&apos;s; %1 is that other mark, %2 whose turn it is now</extracomment>
        <translation>cez %1, %2</translation>
    </message>
    <message>
        <source>Tab reaches the board after the radio buttons; there the arrows move, Space marks, and R, C, D and L read the lines.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>Tab sa dostane na hraciu plochu po prepínačoch; tam šípky posúvajú kurzor, medzerník označuje a R, C, D a L čítajú rady.</translation>
    </message>
    <message>
        <source>Five in a row across, down or diagonally wins.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>Vyhráva päť v rade vodorovne, zvisle alebo šikmo.</translation>
    </message>
</context>
</TS>
