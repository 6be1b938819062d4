#!/usr/bin/env python3
"""Writes the example shops in examples/: the database files and the info texts.

    python3 tools/beispielladen.py

The databases come out byte for byte as Marktbogen itself writes them: Windows-1252,
CR LF, the settings section with its one-blank lines, group lines "#[NN]  Name" and
article lines with the price padded on the left. Running it again gives the same bytes
(the dates of entry come from a fixed seed). The pictures are drawn by
tools/beispielbilder.sh; at the end this script checks that every file in a database
folder belongs to an article of that database.
"""

import datetime
import os
import pathlib
import random
import subprocess
import sys

WURZEL = pathlib.Path(__file__).resolve().parent.parent
BEISPIELE = WURZEL / "examples"

# The price is written after "#pr EUR " with blanks in front, by the length of its text.
PREIS_EINRUECKUNG = {4: 8, 5: 6, 6: 4, 7: 2}

# Frischmarkt Lindenhof: the way through the shop from the entrance (01) to the checkout.
# The checkout zone carries 99: placement numbers sort by their text ("[100" would land
# between "[10" and "[11"), and the shopping list must end at the checkout.
LINDENHOF = [
    ("01", "Obst und Gemüse", "", [
        ("01 G1 li", "Bananen", "1,69"),
        ("01 G1 li", "Äpfel Elstar 1 kg", "2,49"),
        ("01 G1 li", "Birnen Williams Christ 1 kg", "2,99"),
        ("01 G1 li", "Zitronen 500 g", "1,29"),
        ("01 G1 re", "Orangen 2 kg Netz", "3,49"),
        ("01 G1 re", "Kiwi grün Stück", "0,39"),
        ("01 G1 re", "Weintrauben hell 500 g", "2,79"),
        ("01", "Rispentomaten 500 g", "1,99"),
        ("01", "Salatgurke Stück", "0,79"),
        ("01", "Paprika rot Stück", "0,89"),
        ("01", "Eisbergsalat Stück", "1,19"),
        ("01", "Möhren 1 kg", "1,09"),
        ("01", "Kartoffeln festkochend 2,5 kg", "3,29"),
        ("01", "Zwiebeln rot/gelb 1 kg", "1,49"),
        ("01", "Knoblauch 3 Knollen", "0,99"),
        ("01", "Champignons braun 250 g", "1,79"),
    ]),
    ("02", "Backwaren", "", [
        ("02", "Weißbrot 500 g", "1,39"),
        ("02", "Roggenmischbrot 1 kg", "2,29"),
        ("02", "Vollkornbrot geschnitten 500 g", "1,59"),
        ("02", "Weizenbrötchen 6 Stück", "0,99"),
        ("02", "Laugenbrezel Stück", "0,59"),
        ("02", "Croissant Butter Stück", "0,79"),
        ("02", "Toastbrot 500 g", "1,19"),
        ("02", "Zwieback 225 g", "1,29"),
    ]),
    ("03", "Frühstück und Aufstriche", "", [
        ("03 G3 li", "Erdbeerkonfitüre 450 g", "1,89"),
        ("03 G3 li", "Blütenhonig 500 g", "4,99"),
        ("03 G3 li", "Nuss-Nougat-Creme 400 g", "2,69"),
        ("03 G3 re", "Haferflocken zart 500 g", "0,89"),
        ("03 G3 re", "Früchtemüsli 750 g", "2,99"),
        ("03 G3 re", "Cornflakes 375 g", "1,99"),
        ("03", "Erdnussbutter 340 g", "2,49"),
        ("03", "Ahornsirup 250 ml", "5,49"),
    ]),
    ("04", "Kaffee und Tee", "", [
        ("04 G3 re", "Kaffee Crema ganze Bohne 1 kg", "13,99"),
        ("04 G3 re", "Filterkaffee gemahlen 500 g", "6,49"),
        ("04 G3 re", "Espresso Bohnen 1 kg", "15,49"),
        ("04", "Löslicher Kaffee 200 g", "7,99"),
        ("04", "Schwarzer Tee 25 Beutel", "1,79"),
        ("04", "Pfefferminztee 20 Beutel", "1,29"),
        ("04", "Kakaopulver 500 g", "2,99"),
        ("04", "Kaffeefilter Gr. 4 100 Stück", "1,49"),
    ]),
    ("05", "Milchprodukte", "milch.jpg", [
        ("05 G2 re", "Vollmilch 3,5 % 1 l", "1,09"),
        ("05 G2 re", "Fettarme Milch 1,5 % 1 l", "0,99"),
        ("05 G2 re", "H-Milch 3,5 % 1 l", "1,05"),
        ("05 G2 re", "Butter 250 g", "2,29"),
        ("05", "Naturjoghurt 3,5 % 500 g", "0,89"),
        ("05", "Fruchtjoghurt Erdbeer 150 g", "0,45"),
        ("05", "Magerquark 500 g", "1,39"),
        ("05", "Schlagsahne 30 % 200 g", "0,99"),
        ("05", "Schmand 24 % 200 g", "0,85"),
        ("05", "Eier Freiland 10 Stück", "3,19"),
        ("05", "Hafer-Drink 1 l", "1,49"),
    ]),
    ("06", "Käse", "", [
        ("06 G4 li", "Gouda jung in Scheiben 400 g", "3,49"),
        ("06 G4 li", "Emmentaler gerieben 250 g", "2,19"),
        ("06 G4 li", "Mozzarella 125 g", "0,99"),
        ("06 G4 li", "Feta 200 g", "1,99"),
        ("06", "Camembert 250 g", "2,29"),
        ("06", "Frischkäse natur 200 g", "1,29"),
        ("06", "Parmigiano Reggiano 200 g", "4,99"),
        ("06", "Butterkäse am Stück 400 g", "3,79"),
    ]),
    ("07", "Wurst und Fleisch", "", [
        ("07 Kühl", "Hähnchenbrustfilet 400 g", "5,99"),
        ("07 Kühl", "Rinderhackfleisch 500 g", "5,49"),
        ("07 Kühl", "Schweineschnitzel 600 g", "6,99"),
        ("07 Kühl", "Bratwurst grob 4 Stück", "3,49"),
        ("07", "Kochschinken 200 g", "2,49"),
        ("07", "Salami geschnitten 100 g", "1,69"),
        ("07", "Leberwurst fein 125 g", "1,19"),
        ("07", "Wiener Würstchen 6 Stück", "2,99"),
        ("07", "Frühstücksspeck 150 g", "1,89"),
    ]),
    ("08", "Fisch und Feinkost", "", [
        ("08", "Räucherlachs 100 g", "3,29"),
        ("08", "Matjesfilets 200 g", "2,79"),
        ("08", "Thunfisch in Öl 185 g", "1,99"),
        ("08", "Fleischsalat 200 g", "1,49"),
        ("08", "Kartoffelsalat 500 g", "2,29"),
        ("08", "Oliven grün 200 g", "1,89"),
        ("08", "Hummus klassisch 175 g", "1,79"),
    ]),
    ("09", "Nudeln, Reis und Getreide", "", [
        ("09 G5 li", "Spaghetti 500 g", "0,99"),
        ("09 G5 li", "Fusilli 500 g", "0,99"),
        ("09 G5 li", "Vollkorn-Penne 500 g", "1,49"),
        ("09 G5 li", "Eierspätzle 500 g", "1,79"),
        ("09 G5 re", "Basmatireis 1 kg", "2,99"),
        ("09 G5 re", "Risottoreis 500 g", "2,19"),
        ("09 G5 re", "Couscous 500 g", "1,59"),
        ("09", "Rote Linsen 500 g", "1,99"),
    ]),
    ("10", "Konserven und Fertiggerichte", "", [
        ("10", "Passierte Tomaten 500 g", "0,79"),
        ("10", "Gehackte Tomaten 400 g", "0,69"),
        ("10", "Kidneybohnen 400 g", "0,89"),
        ("10", "Mais 340 g", "0,99"),
        ("10", "Erbsen und Möhren 400 g", "1,09"),
        ("10", "Gewürzgurken 670 g", "1,79"),
        ("10", "Linseneintopf 800 g", "2,49"),
        ("10", "Tomatensuppe 500 ml", "1,69"),
        ("10", "Ravioli in Tomatensoße 800 g", "2,29"),
    ]),
    ("11", "Backen und Würzen", "", [
        ("11 G6 li", "Weizenmehl Type 405 1 kg", "0,79"),
        ("11 G6 li", "Zucker 1 kg", "1,09"),
        ("11 G6 li", "Puderzucker 250 g", "0,89"),
        ("11 G6 li", "Backpulver 5 Päckchen", "0,59"),
        ("11 G6 li", "Trockenhefe 3 Päckchen", "0,49"),
        ("11 G6 re", "Olivenöl extra vergine 0,75 l", "8,99"),
        ("11 G6 re", "Sonnenblumenöl 1 l", "2,49"),
        ("11 G6 re", "Balsamico-Essig 500 ml", "1,99"),
        ("11", "Jodsalz 500 g", "0,45"),
        ("11", "Pfeffer schwarz gemahlen 50 g", "1,49"),
        ("11", "Tomatenketchup 500 ml", "1,99"),
        ("11", "Mittelscharfer Senf 200 ml", "0,95"),
        ("11", "Mayonnaise 250 ml", "1,59"),
    ]),
    ("12", "Süßwaren und Knabberartikel", "", [
        ("12 G7 li", "Vollmilchschokolade 100 g", "1,29"),
        ("12 G7 li", "Zartbitterschokolade 70 % 100 g", "1,79"),
        ("12 G7 li", "Gummibärchen 200 g", "1,19"),
        ("12 G7 li", "Butterkekse 200 g", "1,09"),
        ("12 G7 re", "Kartoffelchips Paprika 175 g", "1,99"),
        ("12 G7 re", "Salzstangen 250 g", "0,89"),
        ("12 G7 re", "Erdnüsse geröstet 200 g", "1,69"),
        ("12 G7 re", "Studentenfutter 200 g", "2,49"),
    ]),
    ("13", "Tiefkühlkost", "", [
        ("13 TK", "Pizza Margherita 2 Stück", "3,99"),
        ("13 TK", "Rahmspinat 450 g", "1,49"),
        ("13 TK", "Erbsen tiefgekühlt 750 g", "1,79"),
        ("13 TK", "Pommes frites 1 kg", "2,29"),
        ("13 TK", "Fischstäbchen 15 Stück", "2,99"),
        ("13 TK", "Vanilleeis 1 l", "2,49"),
        ("13 TK", "Beerenmischung 500 g", "3,29"),
        ("13 TK", "Blattspinat portioniert 750 g", "1,99"),
    ]),
    ("14", "Getränke", "", [
        ("14 Reg 1", "Mineralwasser still 1,5 l", "0,39"),
        ("14 Reg 1", "Mineralwasser medium 6 x 1,5 l", "2,34"),
        ("14 Reg 1", "Apfelschorle 1 l", "1,19"),
        ("14 Reg 2", "Orangensaft 100 % 1 l", "1,89"),
        ("14 Reg 2", "Apfelsaft naturtrüb 1 l", "1,69"),
        ("14 Reg 2", "Cola 1,5 l", "1,49"),
        ("14 Reg 2", "Eistee Pfirsich 1,5 l", "0,99"),
        ("14", "Pfand Einwegflasche", "0,25"),
        ("14", "Leergutbon Einweg", "-0,25"),
    ]),
    ("15", "Bier und Wein", "", [
        ("15", "Pils Kasten 20 x 0,5 l", "14,99"),
        ("15", "Weizenbier 6 x 0,5 l", "5,49"),
        ("15", "Alkoholfreies Bier 6 x 0,33 l", "4,29"),
        ("15", "Riesling trocken 0,75 l", "5,99"),
        ("15", "Rotwein Spätburgunder 0,75 l", "7,49"),
        ("15", "Sekt trocken 0,75 l", "4,49"),
    ]),
    ("16", "Tiernahrung", "", [
        ("16", "Katzenfutter Nassfutter 12 x 100 g", "5,99"),
        ("16", "Katzenstreu klumpend 10 l", "4,49"),
        ("16", "Hundefutter Trockenfutter 4 kg", "12,99"),
        ("16", "Hundekuchen 500 g", "2,19"),
        ("16", "Vogelfutter 1 kg", "2,49"),
    ]),
    ("17", "Haushalt und Reinigung", "", [
        ("17 G8 li", "Spülmittel Zitrone 500 ml", "0,95"),
        ("17 G8 li", "Geschirrspültabs 40 Stück", "5,99"),
        ("17 G8 li", "Colorwaschmittel 20 WL", "5,49"),
        ("17 G8 li", "Weichspüler 1 l", "1,29"),
        ("17 G8 re", "Allzweckreiniger 1 l", "1,19"),
        ("17 G8 re", "Glasreiniger 500 ml", "1,49"),
        ("17 G8 re", "Küchenrolle 4 Rollen", "2,49"),
        ("17 G8 re", "Toilettenpapier 3-lagig 8 Rollen", "3,29"),
        ("17", "Müllbeutel 35 l 25 Stück", "1,79"),
        ("17", "Gefrierbeutel 3 l 50 Stück", "1,29"),
        ("17", "Alufolie 30 m", "2,19"),
        ("17", "Schwammtücher 10 Stück", "1,59"),
    ]),
    ("18", "Drogerie und Körperpflege", "", [
        ("18 G9 li", "Zahnpasta 75 ml", "0,95"),
        ("18 G9 li", "Zahnbürste mittel", "1,49"),
        ("18 G9 li", "Duschgel 250 ml", "1,29"),
        ("18 G9 li", "Shampoo 300 ml", "1,99"),
        ("18 G9 re", "Deospray 150 ml", "2,29"),
        ("18 G9 re", "Handseife flüssig 500 ml", "1,39"),
        ("18 G9 re", "Papiertaschentücher 10 x 10", "1,09"),
        ("18 G9 re", "Sonnencreme LSF 30 200 ml", "6,99"),
        ("18", "Wattepads 80 Stück", "0,79"),
        ("18", "Pflaster Strips 20 Stück", "1,99"),
    ]),
    ("99", "Kassenzone", "", [
        ("99 K1", "Kaugummi Pfefferminz", "1,29"),
        ("99 K1", "Schokoriegel", "0,79"),
        ("99 K1", "Batterien AA 4 Stück", "3,99"),
        ("99", "Feuerzeug", "0,99"),
        ("99", "Einkaufstasche Jute", "1,99"),
        ("99", "Briefmarke 0,95", "0,95"),
    ]),
]

# A weekly farmers' market: three stands. Its name sorts before the shop's, so the shop,
# last in the database selector, is the one opened when no remembered database exists.
BAUERNMARKT = [
    ("01", "Gemüsestand Hof Brinkmann", "", [
        ("01", "Spargel weiß 500 g", "7,90"),
        ("01", "Frühkartoffeln 2 kg", "4,50"),
        ("01", "Kohlrabi Stück", "1,20"),
        ("01", "Erdbeeren 500 g", "4,90"),
    ]),
    ("02", "Käserei Almblick", "", [
        ("02", "Bergkäse 200 g", "5,80"),
        ("02", "Ziegenfrischkäse 150 g", "3,90"),
        ("02", "Heumilch 1 l", "1,60"),
    ]),
    ("03", "Bäckerwagen", "", [
        ("03", "Bauernbrot 1 kg", "4,80"),
        ("03", "Dinkelbrötchen Stück", "0,70"),
        ("03", "Apfelkuchen Stück", "2,50"),
    ]),
]

# A discounter by the station: many of the Lindenhof's articles at other prices, several it does
# not sell, and another walk through the shop (drinks first, fruit late). Bananas stand twice, at
# the fruit and on the offer table; "butter" and "Vollmilch 3,5 %  1 l" are typed differently.
# It tries out the price comparison and moving a list to another shop. Its name, too, sorts
# before the Lindenhof's.
DISCOUNTMARKT = [
    ("01", "Getränke", "", [
        ("01 R1", "Mineralwasser still 1,5 l", "0,29"),
        ("01 R1", "Mineralwasser medium 6 x 1,5 l", "1,74"),
        ("01 R1", "Apfelschorle 1 l", "0,99"),
        ("01 R2", "Orangensaft 100 % 1 l", "1,59"),
        ("01 R2", "Cola 1,5 l", "1,29"),
        ("01", "Pils Kasten 20 x 0,5 l", "12,99"),
        ("01", "Pfand Einwegflasche", "0,25"),
    ]),
    ("02", "Tiefkühlkost", "", [
        ("02 TK", "Pizza Margherita 2 Stück", "2,99"),
        ("02 TK", "Pommes frites 1 kg", "1,79"),
        ("02 TK", "Fischstäbchen 15 Stück", "2,49"),
        ("02 TK", "Vanilleeis 1 l", "1,99"),
    ]),
    ("03", "Milchprodukte und Käse", "", [
        ("03 Kühl", "Vollmilch 3,5 %  1 l", "0,99"),
        ("03 Kühl", "H-Milch 3,5 % 1 l", "0,95"),
        ("03 Kühl", "butter 250 g", "1,99"),
        ("03", "Naturjoghurt 3,5 % 500 g", "0,79"),
        ("03", "Eier Freiland 10 Stück", "2,99"),
        ("03", "Gouda jung in Scheiben 400 g", "2,99"),
        ("03", "Mozzarella 125 g", "0,79"),
        ("03", "Frischkäse natur 200 g", "0,99"),
    ]),
    ("04", "Backwaren", "", [
        ("04", "Toastbrot 500 g", "0,99"),
        ("04", "Weizenbrötchen 6 Stück", "0,89"),
        ("04", "Vollkornbrot geschnitten 500 g", "1,49"),
    ]),
    ("05", "Aktionstisch", "", [
        ("05", "Bananen", "1,19"),
    ]),
    ("06", "Obst und Gemüse", "", [
        ("06", "Bananen", "1,49"),
        ("06", "Äpfel Elstar 1 kg", "2,19"),
        ("06", "Kartoffeln festkochend 2,5 kg", "2,99"),
        ("06", "Zwiebeln rot/gelb 1 kg", "1,29"),
        ("06", "Rispentomaten 500 g", "1,79"),
        ("06", "Salatgurke Stück", "0,69"),
    ]),
    ("07", "Nudeln, Konserven und Würzen", "", [
        ("07 G2 li", "Spaghetti 500 g", "0,79"),
        ("07 G2 li", "Fusilli 500 g", "0,79"),
        ("07 G2 re", "Basmatireis 1 kg", "2,49"),
        ("07 G2 re", "Passierte Tomaten 500 g", "0,59"),
        ("07", "Zucker 1 kg", "0,99"),
        ("07", "Weizenmehl Type 405 1 kg", "0,69"),
        ("07", "Sonnenblumenöl 1 l", "1,99"),
        ("07", "Tomatenketchup 500 ml", "1,49"),
    ]),
    ("08", "Haushalt und Drogerie", "", [
        ("08", "Spülmittel Zitrone 500 ml", "0,79"),
        ("08", "Küchenrolle 4 Rollen", "1,99"),
        ("08", "Toilettenpapier 3-lagig 8 Rollen", "2,79"),
        ("08", "Zahnpasta 75 ml", "0,79"),
        ("08", "Duschgel 250 ml", "0,99"),
    ]),
    ("09", "Kasse", "", [
        ("09", "Kaugummi Pfefferminz", "0,99"),
        ("09", "Batterien AA 4 Stück", "2,99"),
    ]),
]

ERSTES_DATUM = datetime.date(2024, 1, 2)
LETZTES_DATUM = datetime.date(2026, 12, 14)


def preis_fuer_datei(preis: str) -> str:
    if "," not in preis:
        preis += ",00"
    elif preis.endswith(","):
        preis += "00"
    elif preis.index(",") == len(preis) - 2:
        preis += "0"
    return " " * PREIS_EINRUECKUNG.get(len(preis), 0) + preis


def artikel_schluessel(name: str) -> str:
    for zeichen in '#./:?\\':
        name = name.replace(zeichen, " ")
    return name.strip()


def datenbank(eingang: int, kasse: int, gruppen, zufall: random.Random):
    zeilen = ["[Einstellungen]", " ", f"Eingang={eingang}", f"Kasse={kasse}", " "]
    spanne = (LETZTES_DATUM - ERSTES_DATUM).days
    for nummer, name, bild, artikel in gruppen:
        gruppenzeile = f"#[{nummer}]  {name}"
        if bild:
            gruppenzeile += f"  #IMG={bild}"
        zeilen.append(gruppenzeile)
        for klammer, artikelname, preis in artikel:
            if not klammer.startswith(nummer) or len(klammer) > 10:
                sys.exit(f"Klammertext passt nicht: [{klammer}] {artikelname}")
            artikeltext = f"[{klammer}]    {artikelname}"
            if len(artikeltext) > 50:
                sys.exit(f"Artikeltext länger als 50 Zeichen: {artikeltext}")
            if "#" in artikelname:
                sys.exit(f"Artikelname mit '#': {artikelname}")
            datum = ERSTES_DATUM + datetime.timedelta(days=zufall.randrange(spanne + 1))
            zeilen.append(f"{artikeltext}  #pr EUR {preis_fuer_datei(preis)}"
                          f" #Datum:{datum:%d.%m.%Y}")
    for zeile in zeilen:
        if len(zeile) > 255:
            sys.exit(f"Zeile länger als 255 Zeichen: {zeile}")
    return zeilen


def schreibe(pfad: pathlib.Path, zeilen):
    # strict: a character outside Windows-1252 stops the script instead of becoming "?"
    pfad.write_bytes("".join(z + "\r\n" for z in zeilen).encode("cp1252"))
    print(f"{pfad.relative_to(WURZEL)}: {len(zeilen)} Zeilen")


def rtf(text: str) -> str:
    """Non-ASCII characters as \\'hh of their Windows-1252 byte, as word processors write them."""
    aus = []
    for zeichen in text:
        if ord(zeichen) < 128:
            aus.append(zeichen)
        else:
            aus.append("\\'%02x" % zeichen.encode("cp1252")[0])
    return "".join(aus)


RTF_KOPF = (r"{\rtf1\ansi\ansicpg1252\deff0"
            r"{\fonttbl{\f0\fswiss\fcharset0 Arial;}}"
            r"{\colortbl ;\red0\green102\blue51;\red153\green0\blue0;}"
            r"\viewkind4\uc1\pard\f0\fs20 ")


def info_texte():
    """Info files of Frischmarkt Lindenhof and Bauernmarkt, keyed by article name."""
    lindenhof = {}

    lindenhof["Kartoffeln festkochend 2,5 kg.txt"] = [
        "Kartoffeln festkochend - Sorte Belana",
        "",
        "Herkunft: Lüneburger Heide, Vertragsanbau Hof Meyer.",
        "Ernte: September bis Oktober, danach aus dem Kühllager.",
        "",
        "Lagerung:",
        "- kühl (4 bis 8 °C), dunkel und trocken, nicht im Kühlschrank",
        "- nicht neben Äpfeln lagern, sonst keimen sie schneller",
        "- grüne Stellen und Keime großzügig wegschneiden",
        "",
        "Gut für Salzkartoffeln, Bratkartoffeln und Kartoffelsalat.",
    ]

    lindenhof["Zwiebeln rot gelb 1 kg.txt"] = [
        RTF_KOPF + r"{\b\fs28 Zwiebeln rot und gelb}\par",
        r"\par",
        r"{\b Herkunft:} " + rtf("Deutschland (Pfalz) und Niederlande, je nach Saison.") + r"\par",
        r"\par",
        r"{\cf1\b Lagerung}\par",
        rtf("Luftig, trocken und dunkel aufbewahren, am besten im Netz. ")
        + rtf("Angeschnittene Zwiebeln im Kühlschrank abgedeckt höchstens zwei Tage.") + r"\par",
        r"\par",
        r"{\cf2\i " + rtf("Tipp: Rote Zwiebeln sind milder und passen roh in Salate.") + r"}\par",
        "}",
    ]

    lindenhof["Olivenöl extra vergine 0,75 l.rtf"] = [
        RTF_KOPF + r"{\b\fs28 " + rtf("Olivenöl extra vergine") + r"}\par",
        r"\par",
        r"{\b Herkunft:} " + rtf("Kreta, Griechenland; Sorte Koroneiki, kalt extrahiert.") + r"\par",
        r"{\b Ernte:} " + rtf("November bis Januar.") + r"\par",
        r"\par",
        r"{\cf1\b Lagerung}\par",
        rtf("Kühl und dunkel lagern, aber nicht im Kühlschrank (bei Kälte flockt das Öl aus; ")
        + rtf("bei Zimmertemperatur wird es wieder klar). Nach dem Öffnen in drei Monaten verbrauchen.")
        + r"\par",
        r"\par",
        r"{\i " + rtf("Zum Braten nur bei mittlerer Hitze; für Salate und zum Verfeinern ideal.") + r"}\par",
        "}",
    ]

    lindenhof["Kaffee Crema ganze Bohne 1 kg.htm"] = [
        "<!DOCTYPE html>",
        "<html lang=\"de\">",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
        "<title>Kaffee Crema ganze Bohne 1 kg</title>",
        "<style>body { font-family: Arial, sans-serif; max-width: 40em; margin: 2em; }"
        " h1 { color: #5a3a1a; } th { text-align: left; padding-right: 1em; }</style>",
        "</head>",
        "<body>",
        "<h1>Kaffee Crema, ganze Bohne</h1>",
        "<p>Milde Röstung aus 100 % Arabica, für Vollautomaten und Siebträger.</p>",
        "<table>",
        "<tr><th>Herkunft</th><td>Brasilien (Minas Gerais) und Kolumbien (Huila)</td></tr>",
        "<tr><th>Röstung</th><td>mittel, Trommelröstung in Bremen</td></tr>",
        "<tr><th>Geschmack</th><td>Nuss, Schokolade, wenig Säure</td></tr>",
        "</table>",
        "<h2>Lagerung</h2>",
        "<ul>",
        "<li>Nach dem Öffnen in eine luftdichte, lichtgeschützte Dose umfüllen.</li>",
        "<li>Nicht im Kühlschrank aufbewahren: die Bohnen ziehen Feuchtigkeit und Gerüche an.</li>",
        "<li>Am besten innerhalb von vier Wochen nach dem Öffnen verbrauchen.</li>",
        "</ul>",
        "<h2>Zubereitung</h2>",
        "<p>Für eine Tasse (150 ml) etwa 8 g Bohnen frisch mahlen; Wasser 92 bis 96 °C.</p>",
        "</body>",
        "</html>",
    ]

    bauernmarkt = {
        "Spargel weiß 500 g.txt": [
            "Spargel weiß, Klasse I",
            "",
            "Herkunft: Hof Brinkmann, Beelitz. Gestochen am Morgen des Markttags.",
            "Saison: Mitte April bis 24. Juni (Johannistag).",
            "",
            "Lagerung: in ein feuchtes Küchentuch wickeln und im Gemüsefach",
            "höchstens zwei Tage aufbewahren. Erst kurz vor dem Kochen schälen.",
        ],
    }
    return {"Frischmarkt Lindenhof": lindenhof, "Bauernmarkt": bauernmarkt}


def pruefe_ordner(ordner: pathlib.Path, gruppen):
    """Every file in a database folder must be named by the key of one of its articles."""
    schluessel = {artikel_schluessel(name) for _, _, _, artikel in gruppen for _, name, _ in artikel}
    gut = True
    for datei in sorted(ordner.iterdir()):
        if datei.stem not in schluessel:
            print(f"Keinem Artikel zugeordnet: {datei.relative_to(WURZEL)}", file=sys.stderr)
            gut = False
    return gut


def main():
    zufall = random.Random(20241215)
    datenbanken = {
        "Frischmarkt Lindenhof": datenbank(1, 99, LINDENHOF, zufall),
        "Bauernmarkt": datenbank(1, 3, BAUERNMARKT, zufall),
        # Last, so the dates of the two databases before it stay as they were.
        "Discountmarkt am Bahnhof": datenbank(1, 9, DISCOUNTMARKT, zufall),
    }
    gruppen_von = {"Frischmarkt Lindenhof": LINDENHOF, "Bauernmarkt": BAUERNMARKT,
                   "Discountmarkt am Bahnhof": DISCOUNTMARKT}
    for name, zeilen in datenbanken.items():
        schreibe(BEISPIELE / f"{name}.DAT", zeilen)
    # Shipped in the order the program sorts them, by the program's own sort: with sorting
    # on, the first edit must not move lines all over the shop.
    sortierer = pathlib.Path(os.environ.get("BEISPIELSORTIEREN", WURZEL / "build/tools/beispiele/beispielsortieren"))
    if not sortierer.is_file():
        sys.exit(f"{sortierer} fehlt: zuerst bauen (cmake --build build --target beispielsortieren)")
    subprocess.run([str(sortierer)] + [str(BEISPIELE / f"{name}.DAT") for name in datenbanken], check=True)

    for datenbankname, dateien in info_texte().items():
        ordner = BEISPIELE / datenbankname
        ordner.mkdir(parents=True, exist_ok=True)
        for dateiname, zeilen in dateien.items():
            schreibe(ordner / dateiname, zeilen)

    gut = all(pruefe_ordner(BEISPIELE / name, gruppen_von[name]) for name in datenbanken
              if (BEISPIELE / name).is_dir())
    anzahl = sum(len(a) for _, _, _, a in LINDENHOF)
    print(f"Frischmarkt Lindenhof: {len(LINDENHOF)} Gruppen, {anzahl} Artikel")
    sys.exit(0 if gut else 1)


if __name__ == "__main__":
    main()
