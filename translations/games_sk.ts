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
        <source>taken</source>
        <extracomment>said after a cell that a press left as it was: the game refused the press</extracomment>
        <translation>obsadené</translation>
    </message>
    <message>
        <source>edge</source>
        <extracomment>said after the cell when a key would move the cell cursor off the board</extracomment>
        <translation>okraj</translation>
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
        <source>The well is 10 cells wide and 20 deep. Left and Right move the falling piece, Up turns it, Down pushes it one row down.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>Studňa je široká 10 políčok a hlboká 20. Šípky doľava a doprava posúvajú padajúci dielik, šípka hore ho otáča, šípka dole ho posunie o riadok nižšie.</translation>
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
        <source>locked, heights %1</source>
        <extracomment>a piece has landed; %1 is the stack&apos;s height in each column from the left</extracomment>
        <translation>uložený, výšky %1</translation>
    </message>
    <message>
        <source>locked, 1 row gone, heights %1</source>
        <extracomment>a piece has landed and took out one full row; %1 is the stack&apos;s height in each column</extracomment>
        <translation>uložený, zmizol 1 riadok, výšky %1</translation>
    </message>
    <message numerus="yes">
        <source>locked, %n rows gone, heights %1</source>
        <extracomment>a piece has landed and took out %n full rows, 2 to 4; %1 is the stack&apos;s height in each column from the left</extracomment>
        <translation>
            <numerusform>uložený, zmizol %n riadok, výšky %1</numerusform>
            <numerusform>uložený, zmizli %n riadky, výšky %1</numerusform>
            <numerusform>uložený, zmizlo %n riadkov, výšky %1</numerusform>
        </translation>
    </message>
    <message>
        <source>refused</source>
        <extracomment>a move or turn that the well does not allow</extracomment>
        <translation>nedá sa</translation>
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
        <source>The arrows move on the board, Space or Enter places the letter, F10 opens the menu.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>Šípky sa pohybujú po hracej ploche, medzerník alebo Enter položí písmeno, F10 otvorí ponuku.</translation>
    </message>
    <message>
        <source>board</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>hracia plocha</translation>
    </message>
    <message>
        <source>10 by 10 cells. Press a free cell to place the letter of the player to move; five in a row wins. The menu hra has start and koniec.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>10 krát 10 políčok. Stlačením voľného políčka položíte písmeno hráča na ťahu; vyhráva päť v rade. Ponuka hra má položky start a koniec.</translation>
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
</context>
<context>
    <name>Vornel</name>
    <message>
        <source>Vornel</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>Vornel</translation>
    </message>
    <message>
        <source>The board follows the radio buttons: Tab reaches it; the arrows move on it, Space or Enter marks a cell.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>Hracia plocha nasleduje po prepínačoch: dostanete sa na ňu klávesom Tab; šípky sa po nej pohybujú, medzerník alebo Enter označí políčko.</translation>
    </message>
    <message>
        <source>board</source>
        <extracomment>the window&apos;s or a control&apos;s name, which assistive tools are given</extracomment>
        <translation>hracia plocha</translation>
    </message>
    <message>
        <source>10 by 10 cells. Press a cell to mark it for the player to move; five in a row across, down or diagonally wins.</source>
        <extracomment>the window&apos;s or a control&apos;s description, which assistive tools are given</extracomment>
        <translation>10 krát 10 políčok. Stlačením políčka ho označíte za hráča na ťahu; vyhráva päť v rade vodorovne, zvisle alebo šikmo.</translation>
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
</context>
</TS>
