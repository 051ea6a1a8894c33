"""The results walk of the export: every placeholder in walk order, with the field it receives.

The templates are laid out from these tables, and the template checks walk them, so a table
here is the one place where a code is written down.
"""

from dataclasses import dataclass

GROUPS = ("Truck", "Bus", "Car", "SpecialCar", "SpecialNonCar")
COUNT_FUELS = ("Petrol", "Diesel", "LiquefiedGas", "CompressedGas")
FUEL_KINDS = ("PetrolUnleaded", "PetrolLeaded", "Diesel", "LiquefiedGas", "CompressedGas")
METALS = ("Cd", "Cu", "Cr", "Ni", "Se", "Zn")
SUMMARY_CODES = ("133", "146", "163", "184", "203", "207", "301", "328", "329", "330", "337",
                 "2754")

# How many "pr" the application-number export fills, by number of depots.
APPLICATION_NUMBER_SEARCHES = {1: 32, 2: 34, 3: 43, 4: 46, 5: 50}
APPLICATION_NUMBER_PLACEHOLDER = "pr"

# The cover walk after each results walk, in document order: the enterprise's line (name and
# ИНН), the cells of the depot's row on the cover, then in the depot's part the name in its
# title and the table of its emission source ("SourceNumber" is the results' cell, the others
# are details). Latin words without digits that hold neither "pr" nor "ist", none inside
# another, so that no search of the other walks can take one.
COVER = (("kvfirma", "EnterpriseName"), ("kvinn", "EnterpriseInn"), ("kvgaraz", "DepotName"),
         ("kvadres", "DepotAddress"), ("kvmesta", "StoragePlaces"), ("kvrezhim", "WorkingMode"),
         ("kvnazvanie", "DepotName"), ("kvnomer", "SourceNumber"), ("kvtip", "SourceType"),
         ("kvnaimen", "SourceName"), ("kvvysota", "SourceHeight"), ("kvxodin", "SourceX1"),
         ("kvyodin", "SourceY1"), ("kvxdva", "SourceX2"), ("kvydva", "SourceY2"),
         ("kvshirina", "SourceWidth"))
# The enterprise's line stands once: only the first depot's cover walk finds its places.
ENTERPRISE_PLACES = 2
COVER_ROW = COVER[ENTERPRISE_PLACES:6]
PART_PLACES = COVER[6:]

# The enterprise's totals after the last part, filled once every depot is in the document: per
# summary code (in SUMMARY_CODES order) the g/s and the t/year, row by row.
TOTALS = tuple(f"kvitog{row}{column}" for row in "abcdefghjklm" for column in "gt")


def _matrix(text):
    """Rows of codes, one line per row; "-" marks a cell the walk leaves out."""
    return tuple(tuple(None if code == "-" else code for code in line.split())
                 for line in text.strip().splitlines())


VEHICLE_COUNT = _matrix("""
    a1 a2 a3 a4
    a5 a6 a7 a8
    a9 b1 b2 b3
    b4 b5 b6 b7
    b8 b9 d1 d2
""")

# Columns: FuelUnit, FuelQuantity, FuelDensity, DepotSharePercent, DepotFuelTonnes,
# DepotFuelPerVehicle; rows by fuel kind.
FUEL_COLUMNS = ("FuelUnit", "FuelQuantity", "FuelDensity", "DepotSharePercent",
                "DepotFuelTonnes", "DepotFuelPerVehicle")
FUEL = _matrix("""
    e1 e2 e3 e4 e5 e6
    e7 e8 e9 f1 f2 f3
    f4 f5 f6 f7 f8 f9
    g1 g2 g3 g4 g5 g6
    g7 g8 g9 h1 h2 h3
""")

GROUP_FUEL = _matrix("""
    h4 h5 h6 h7 h8
    h9 k1 k2 k3 k4
    k5 k6 k7 k8 k9
    l1 l2 l3 l4 l5
    l6 l7 l8 l9 p1
""")


@dataclass(frozen=True)
class Sheet:
    """One pollutant sheet of the walk: its own copy of GroupFuel, its blocks, its totals."""
    pollutant: str
    opening: str
    group_fuel: tuple
    blocks: tuple  # (block field, matrix), in walk order
    totals: tuple  # codes of TotalTonnesPerYear, AnnualDrivingHours, TotalGramsPerSecond


SHEETS = (
    Sheet("CO", "ist4", _matrix("""
        p4 p5 p6 p7 p8
        p9 o1 o2 o3 o4
        o5 o6 o7 o8 o9
        u1 u2 u3 u4 u5
        u6 u7 u8 u9 y1
    """), (
        ("SpecificEmission", _matrix("""
            y2 y3 y4 y5 y6
            y7 y8 y9 t1 t2
            t3 t4 t5 t6 t7
            t8 t9 r1 r2 r3
            r4 r5 r6 r7 r8
        """)),
        ("TechFactor", _matrix("""
            r9 w1 w2 w3 w4
            w5 w6 w7 w8 w9
            q1 q2 q3 q4 q5
            q6 q7 q8 q9 s1
            s2 s3 s4 s5 s6
        """)),
        ("Emission", _matrix("""
            s7 s8 s9 j1 j2
            j3 j4 j5 j6 j7
            j8 j9 z1 z2 z3
            z4 z5 z6 z7 z8
            z9 x1 x2 x3 x4
        """)),
    ), ("x5", "x6", "x7")),
    Sheet("CmHm", "ist5", _matrix("""
        x8 x9 v1 v2 v3
        v4 v5 v6 v7 v8
        v9 m1 m2 m3 m4
        m5 m6 m7 m8 m9
        n1 n2 n3 n4 n5
    """), (
        ("SpecificEmission", _matrix("""
            n6 n7 n8 n9 a01
            a02 a03 a04 a05 a06
            a07 a08 a09 b01 b02
            b03 b04 b05 b06 b07
            b08 b09 c01 c02 c03
        """)),
        ("TechFactor", _matrix("""
            c04 c05 c06 c07 c08
            c09 d01 d02 d03 d04
            d05 d06 d07 d08 d09
            i01 i02 i03 i04 i05
            i06 i07 i08 i09 f01
        """)),
        ("Emission", _matrix("""
            f02 f03 f04 f05 f06
            f07 f08 f09 g01 g02
            g03 g04 g05 g06 g07
            g08 g09 h01 h02 h03
            h04 h05 h06 h07 h08
        """)),
    ), ("h09", "j01", "j02")),
    Sheet("NOx", "ist6", _matrix("""
        j03 j04 j05 j06 j07
        j08 j09 k01 k02 k03
        k04 k05 k06 k07 k08
        k09 l01 l02 l03 l04
        l05 l06 l07 l08 l09
    """), (
        ("SpecificEmission", _matrix("""
            q01 q02 q03 q04 q05
            q06 q07 q08 q09 w01
            w02 w03 w04 w05 w06
            w07 w08 w09 e01 e02
            e03 e04 e05 e06 e07
        """)),
        ("TechFactor", _matrix("""
            e08 e09 r01 r02 r03
            r04 r05 r06 r07 r08
            r09 t01 t02 t03 t04
            t05 t06 t07 t08 t09
            y01 y02 y03 y04 y05
        """)),
        ("Emission", _matrix("""
            y06 y07 y08 y09 u01
            u02 u03 u04 u05 u06
            u07 u08 u09 o01 o02
            o03 o04 o05 o06 o07
            o08 o09 p01 p02 p03
        """)),
    ), ("p04", "p05", "p06")),
    Sheet("Soot", "ist7", _matrix("""
        p07 p08 p09 s01 s02
        s03 s04 s05 s06 s07
        s08 s09 z01 z02 z03
        z04 z05 z06 z07 z08
        z0001 z0002 z0003 z0004 z0005
    """), (
        ("SpecificEmission", _matrix("""
            - - x02 - -
            - - x07 - -
            - - v03 - -
            - - v08 - -
            - - n04 - -
        """)),
        ("TechFactor", _matrix("""
            - - n09 - -
            - - m05 - -
            - - a001 - -
            - - a006 - -
            - - s002 - -
        """)),
        ("Emission", _matrix("""
            - - s007 - -
            - - d003 - -
            - - d008 - -
            - - f004 - -
            - - f009 - -
        """)),
    ), ("g003", "g004", "g005")),
    Sheet("SO2", "ist8", _matrix("""
        g006 g007 g008 g009 h001
        h002 h003 h004 h005 h006
        h007 h008 h009 j001 j002
        j003 j004 j005 j006 j007
        j008 j009 k001 k002 k003
    """), (
        ("SpecificEmission", _matrix("""
            k004 k005 k006 k007 -
            k009 l001 l002 l003 -
            l005 l006 l007 l008 -
            q001 q002 q003 q004 -
            q006 q007 q008 q009 -
        """)),
        ("Emission", _matrix("""
            r009 t001 t002 t003 -
            t005 t006 t007 t008 -
            y001 y002 y003 y004 -
            y006 y007 y008 y009 -
            u002 u003 u004 u005 -
        """)),
    ), ("u007", "u008", "u009")),
    Sheet("Pb", "ist9", _matrix("""
        i001 i002 i003 i004 i005
        i006 i007 i008 i009 o001
        o002 o003 o004 o005 o006
        o007 o008 o009 p001 p002
        p003 p004 p005 p006 p007
    """), (
        ("SpecificEmission", _matrix("""
            p00009 p009 - - -
            z00005 z005 - - -
            x00001 x001 - - -
            x00006 x006 - - -
            c00002 c002 - - -
        """)),
        ("Emission", _matrix("""
            n00005 n005 - - -
            m00001 m001 - - -
            m00006 m006 - - -
            a000002 a0002 - - -
            a000007 a0007 - - -
        """)),
    ), ("s0002", "s0003", "s0004")),
)

HEAVY_METAL_INPUTS = (("s0005", "HmFuelTonnes"), ("s0006", "HmVehicleCount"),
                      ("s0007", "HmHours"))
HEAVY_METALS = _matrix("""
    s0008 s0009 d0001 d0002 d0003 d0004
    d0005 d0006 d0007 d0008 d0009 f0001
""")  # rows HmTonnesPerYear, HmGramsPerSecond; columns by metal

SUMMARY = _matrix("""
    f0002 f0003
    f0004 f0005
    f0006 f0007
    f0008 f0009
    g0001 g0002
    g0003 g0004
    g0005 g0006
    g0007 g0008
    g0009 h0001
    h0002 h0003
    h0004 h0005
    h0006 h0007
""")  # rows by summary code; columns g/s, t/year


def _cells(matrix, name):
    """(code, field) of each used cell, row by row; name(row, column) gives the field."""
    return [(code, name(r, c)) for r, row in enumerate(matrix) for c, code in enumerate(row)
            if code is not None]


def _group_fuel(matrix):
    return _cells(matrix, lambda r, c: f"GroupFuel[{GROUPS[r]}][{FUEL_KINDS[c]}]")


def sections():
    """The walk as 13 sections, each a list of (placeholder, source field)."""
    result = [
        [("ist", "SourceNumber"), ("st0", "SourceNumber")]
        + _cells(VEHICLE_COUNT, lambda r, c: f"VehicleCount[{GROUPS[r]}][{COUNT_FUELS[c]}]")
        + [("d3", "CountPetrolDiesel"), ("d4", "CountTotal")],
        [("ist0", "SourceNumber"), ("d5", "DailyDrivingMinutes"), ("d6", "WorkDaysPerYear"),
         ("d7", "ReleaseFactor"), ("d8", "AnnualDrivingHoursPetrolDiesel"),
         ("d9", "AnnualDrivingHours")],
        [("ist1", "SourceNumber")]
        + _cells(FUEL, lambda r, c: f"{FUEL_COLUMNS[c]}[{FUEL_KINDS[r]}]"),
        [("ist2", "SourceNumber")] + _group_fuel(GROUP_FUEL) + [("p2", "PetrolDieselFuelTotal")],
        [("ist3", "SourceNumber"), ("p3", "TransportKind")],
    ]
    for sheet in SHEETS:
        entries = [(sheet.opening, "SourceNumber")] + _group_fuel(sheet.group_fuel)
        for block, matrix in sheet.blocks:
            entries += _cells(matrix, lambda r, c, b=block:
                              f"{b}[{sheet.pollutant}][{GROUPS[r]}][{FUEL_KINDS[c]}]")
        tonnes, hours, grams = sheet.totals
        entries += [(tonnes, f"TotalTonnesPerYear[{sheet.pollutant}]"),
                    (hours, "AnnualDrivingHours"),
                    (grams, f"TotalGramsPerSecond[{sheet.pollutant}]")]
        result.append(entries)
    result.append([("is0", "SourceNumber")] + list(HEAVY_METAL_INPUTS) + _cells(
        HEAVY_METALS,
        lambda r, c: f"{('HmTonnesPerYear', 'HmGramsPerSecond')[r]}[{METALS[c]}]"))
    result.append([("is1", "SourceNumber")] + _cells(
        SUMMARY, lambda r, c:
        f"PollutantSummary[{SUMMARY_CODES[r]}].{('GramsPerSecond', 'TonnesPerYear')[c]}"))
    return result


def walk():
    """All 605 (placeholder, source field) pairs in walk order."""
    return [entry for section in sections() for entry in section]
