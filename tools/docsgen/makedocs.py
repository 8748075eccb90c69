#!/usr/bin/env python3
"""Writes the short documents shipped with the program into data/docs/:
DirevUpute.rtf (the main window's keys and menus), Sifrarnici.rtx (the demo code
lists) and Postupci.rtx (the demo procedure catalogue), from the demo data files.
Run from the repository's top folder after a demo list changes."""
import csv
import os

DEMO = 'data/demo'
DOCS = 'data/docs'


def rows(name):
    with open(os.path.join(DEMO, name + '.tsv'), encoding='utf-8') as f:
        r = list(csv.reader(f, delimiter='\t', quoting=csv.QUOTE_NONE))
    return r[0], [[('' if v == '\\N' else v) for v in row] for row in r[1:]]


def plain(name, lines):
    # Plain UTF-8 text with CR LF after every line, as the program's reports.
    with open(os.path.join(DOCS, name), 'wb') as f:
        f.write(''.join(l + '\r\n' for l in lines).encode('utf-8'))


def rtf_text(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch in '\\{}':
            out.append('\\' + ch)
        elif o < 128:
            out.append(ch)
        else:
            out.append('\\u%d?' % (o if o < 32768 else o - 65536))
    return ''.join(out)


def code_lists():
    lines = ['ŠIFRARNICI (DEMO)', '',
             'Ovo su demo šifrarnici za isprobavanje programa; nisu službeni popisi.',
             'Službene popise ordinacija dobiva s programom.', '']
    lists = [('MKBDijagnoze', 'Dijagnoze MKB-10 (stomatološke)'),
             ('DgOslobadjanja', 'Dijagnoze oslobođene sudjelovanja (šifra, kategorija)'),
             ('Drzave', 'Države s kojima postoji konvencija'),
             ('TipIzvjesca', 'Vrste izvješća'),
             ('Posta', 'Poštanski brojevi'),
             ('Kzn', 'Postupci za e-naručivanje (djelatnost, postupak, šifra djelatnosti, šifra postupka)')]
    for table, title in lists:
        _, data = rows(table)
        lines += [title.upper(), '-' * len(title)]
        lines += ['  '.join(v for v in row if v) for row in data]
        lines.append('')
    plain('Sifrarnici.rtx', lines)


def catalogue():
    _, data = rows('DTP')
    lines = ['PLAVA KNJIGA - DIJAGNOSTIČKO-TERAPIJSKI POSTUPCI (DEMO)', '',
             'Demo katalog postupaka za isprobavanje programa; šifre, nazivi i iznosi nisu službeni.', '',
             'Šifra   Naziv postupka' + ' ' * 52 + 'Fakt.1 Fakt.2    Iznos  Oznaka']
    for code, name, f1, f2, amount, mark, *_ in data:
        lines.append('%-7s %-66s %6s %6s %8s  %s' % (code, name[:66], f1, f2, amount, mark))
    lines += ['', 'Iznos je umnožak dvaju faktora; oznaka je razred postupka iz kataloga.']
    plain('Postupci.rtx', lines)


def help_file():
    keys = [('F5', 'nova posjeta'), ('F9', 'izbor pacijenta iz popisa'), ('F4', 'opći podaci pacijenta'),
            ('F1', 'karton pacijenta'), ('F12', 'ispis recepta'), ('F2', 'posjete pacijenta'),
            ('F3', 'protetski račun novi (DTP)'), ('F7 / F8', '20 posjeta natrag / naprijed'),
            ('PgUp / PgDn', 'prethodna / sljedeća posjeta'),
            ('Esc', 'skriva tablicu posjeta i popis dijagnoza; u ostalim prozorima povratak')]
    menus = [
        ('Opcije', 'nova posjeta i brisanje posjete, posjete pacijenta, popis pacijenata, izjave, putni nalog, '
                   'sanitetski prijevoz, prijava ozljede, evidencije, ispričnice, pristanak na liječenje, pregled '
                   'diskete ili arhive, potvrda o pomagalu, faze protetskih radova, zubotehnički nalog, upitnik o '
                   'zdravlju, izvanstandardni i skupni postupci'),
        ('Izvješća', 'mjesečna izvješća za portal i na papiru, izvješća po postupcima i po ispostavama, o '
                     'izvanstandardnim uslugama, o potrošnji recepata i uputnica, pregledi postupaka, dnevno i '
                     'godišnje izvješće'),
        ('Računi', 'protetski računi, osobni račun, privatni račun, ponude, račun za ozljede na radu, račun za '
                   'korištenje programa'),
        ('Naručivanje', 'knjiga naručivanja pacijenata'),
        ('Materijali', 'stanje materijala'),
        ('Tabl. prikaz', 'prikazuje i skriva tablicu posjeta'),
        ('Cezih', 'informacije o pacijentu, dnevni pregled poruka, spoj na Cezih, storniranje posjete'),
        ('Servis', 'MKB, lista lijekova, šifrarnici, plava knjiga, opći podaci ordinacije, prilagodba programa, '
                   'pregled baza, HZZO portal, razmjena podataka s portalom, provjere iskaznica, pomoć, novosti, '
                   'poruka u Pelko, nadogradnja programa, provjera stanja Ceziha, Notepad, povezivanje s Pelkom'),
        ('Izlaz', 'završetak rada s arhiviranjem podataka')]
    parts = [r'{\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fswiss Liberation Sans;}}\fs22',
             r'{\b\fs32 ' + rtf_text('Pelko - upute za glavni prozor') + r'}\par\par',
             rtf_text('Glavni prozor drži posjetu pacijenta: pacijenta, dijagnozu i postupke. Pacijenta birate '
                      'karticom u polju za traženje, iz popisa (F9) ili upisom novog pacijenta. Posjetu završava '
                      'gumb "Završi posjetu", koji provjerava podatke i šalje izvješće na Cezih.') + r'\par\par',
             r'{\b\fs26 ' + rtf_text('Tipke') + r'}\par']
    for k, t in keys:
        parts.append(r'{\b ' + rtf_text(k) + r'}\tab ' + rtf_text(t) + r'\par')
    parts.append(r'\par{\b\fs26 ' + rtf_text('Izbornici') + r'}\par')
    for m, t in menus:
        parts.append(r'{\b ' + rtf_text(m) + r'}: ' + rtf_text(t) + r'\par')
    parts.append(r'\par ' + rtf_text('Stavke čiji dio programa još nije instaliran ne prikazuju se u izborniku.')
                 + r'\par}')
    with open(os.path.join(DOCS, 'DirevUpute.rtf'), 'wb') as f:
        f.write('\r\n'.join(parts).encode('ascii'))


code_lists()
catalogue()
help_file()
