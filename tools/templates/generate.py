#!/usr/bin/env python3
"""Writes templates/src/avto1.fodt ... avto5.fodt, the report forms for one to five depots.

The form for N depots holds N parts, one per depot, each with the results placeholders in walk
order, in table cells of their own, and "pr" wherever the application number stands. Every
results walk starts at the start of the document, so its first search, "ist", is the only one
that can reach the cover: the cover's row of depot k holds the "ist" of part k, and the k-th walk
finds it because the rows before were filled by the walks before. Latin letters appear only in
placeholders and in chemical formulas, and no formula stands between two placeholders that it
could be taken for.
"""

import argparse
import pathlib
import re

import fodt
import placeholders as ph
from fodt import Table, cell

PR = ph.APPLICATION_NUMBER_PLACEHOLDER
DASH = "—"
PORTRAIT = fodt.TEXT_WIDTH_CM
LANDSCAPE = fodt.LANDSCAPE_TEXT_WIDTH_CM
PAGE_WIDTHS = {"AppendixNewPage": PORTRAIT, "AppendixLandscapePage": LANDSCAPE}

GROUP_CAPTIONS = ("Грузовые автомобили", "Пассажирские автобусы",
                  "Пассажирские легковые автомобили", "Специальные автомобили легковые",
                  "Специальные автомобили нелегковые")
COUNT_FUEL_HEADINGS = (("Бензин",), ("Дизельное", "топливо"), ("Газ", "сжиженный"),
                       ("Газ", "сжатый"))
FUEL_KIND_HEADINGS = (("Бензин", "неэтилир."), ("Бензин", "этилир."), ("Дизельное", "топливо"),
                      ("Газ", "сжиженный"), ("Газ", "сжатый"))
FUEL_KIND_CAPTIONS = ("Бензин неэтилированный", "Бензин этилированный", "Дизельное топливо",
                      "Газ сжиженный", "Газ сжатый")
METAL_CAPTIONS = ("Кадмий", "Медь", "Хром", "Никель", "Селен", "Цинк")
SUMMARY_NAMES = ("Кадмия окись (в пересчете на кадмий)", "Меди окись (в пересчете на медь)",
                 "Никель металлический",
                 "Свинец и его неорганические соединения (в пересчете на свинец)",
                 "Хром шестивалентный (в пересчете на трехокись хрома)",
                 "Цинка окись (в пересчете на цинк)", "Азота двуокись", "Сажа",
                 "Селена двуокись (в пересчете на селен)", "Ангидрид сернистый",
                 "Углерода окись", "Углеводороды предельные С12-С19")

# Per sheet: the section title and the pollutant as the block titles name it.
SHEET_TEXTS = {
    "CO": ("Выбросы оксида углерода", "оксида углерода CO"),
    "CmHm": ("Выбросы углеводородов", "углеводородов CmHm"),
    "NOx": ("Выбросы оксидов азота", "оксидов азота NOx"),
    "Soot": ("Выбросы сажи", "сажи С"),
    "SO2": ("Выбросы диоксида серы", "диоксида серы SO2"),
    "Pb": ("Выбросы свинца", "свинца Pb"),
}
SHEET_NOTES = {
    "Soot": "Сажа образуется при работе двигателей на дизельном топливе; для остальных видов "
            "топлива выбросы сажи не определяются.",
    "SO2": "Удельные выбросы диоксида серы не зависят от группы автомобилей и вида перевозок; "
           "коэффициенты технического состояния не применяются, для сжатого газа выбросы не "
           "определяются.",
    "Pb": "Свинец определяется только для бензина; коэффициенты технического состояния не "
          "применяются.",
}
GROUP_FUEL_TITLE = "Количество топлива, израсходованного на внутригаражные разъезды, т"
TECH_FACTOR_TITLE = "Коэффициенты влияния технического состояния автомобилей на удельные выбросы"
REGISTER_HEAD = ("Прил.", "Изм.", "Номера изменённых листов", "Всего листов", "№ документа",
                 "Подпись", "Дата")
DEPOTS_WORD = {1: "1 гараж", 2: "2 гаража", 3: "3 гаража", 4: "4 гаража", 5: "5 гаражей"}

# Page numbers in the footer: the walks never search there, and it holds no Latin letter.
FOOTER = ("Лист ", fodt.PAGE_NUMBER, " из ", fodt.PAGE_COUNT)
COVER_HEAD = ("Гараж", "Наименование гаража", "Адрес", ("Мест", "хранения,", "шт."),
              ("Режим", "работы"), ("Номер", "источника", "выброса"))
# A value column wide enough for the longest text of the number rules at the value size
# ("-7,07368421052632E-100", 22 characters, 3.35 cm at 9 pt) and the cell's padding. Tables with
# five or more such columns stand on pages across.
VALUE_WIDTH = 3.6
REGISTER_ROWS = 15
# The coordinates' letters are Cyrillic: a Latin "Y1" would be found by the search for "y1".
SOURCE_HEAD = (("Номер",), ("Тип",), ("Наименование",), ("Высота,", "м"), ("Х1, м",),
               ("У1, м",), ("Х2, м",), ("У2, м",), ("Ширина,", "м"))
SOURCE_WIDTHS = (1.3, 3.1, 3.2, 1.4, 1.6, 1.6, 1.6, 1.6, 1.6)

# Where the application number stands besides the cover's first line, the header of every
# continued page and the register's heading, in the order they are taken to reach the count of
# "pr" the template must hold: first kinds that every part takes alike, whole pages at a time
# (its title; the captions of the tables of its last page, of its first, of the fuel page, of
# the sheets), then single places of the cover and the end.
PART_KINDS = ("title", 14, 13, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)
PART_KIND_STEPS = (15, 9, 6, 4, 1, 0)
SINGLE_PLACES = ("register_note", "cover_note", "cover_caption", "cover_count", "signature",
                 "date")

TITLE = ("Расчёт выбросов загрязняющих веществ в атмосферу от внутригаражных разъездов "
         "автотранспорта")


class Form:
    """The report under construction; numbers the tables of each part in order."""

    def __init__(self, depots, kinds=(), places=()):
        self.doc = fodt.Document(TITLE, footer=FOOTER)
        self.depots = depots
        self.kinds = set(kinds)
        self.places = set(places)
        self.part = 0
        self.tables = 0
        self.width = PORTRAIT

    def new_part(self, depot):
        self.part, self.tables = depot, 0

    def new_page(self, landscape=False):
        style = "AppendixLandscapePage" if landscape else "AppendixNewPage"
        self.width = PAGE_WIDTHS[style]
        self.doc.paragraph(style, f"Продолжение приложения {PR}")

    def numbered(self, kind_or_place, text, with_number):
        """The text, or with_number when the application number stands there too."""
        chosen = kind_or_place in self.kinds or kind_or_place in self.places
        return with_number if chosen else text

    def heading(self, text):
        self.doc.paragraph("Heading", text)

    def source(self, placeholder):
        self.doc.paragraph("Source", f"Источник выброса № {placeholder}")

    def table(self, caption, table):
        # The application number stands once per page; table numbers are the depot's own.
        self.tables += 1
        number = f"{self.part}.{self.tables}"
        number = self.numbered(self.tables, number, f"{number} приложения {PR}")
        self.doc.paragraph("Caption", f"Таблица {number} – {caption}")
        self.doc.table(table)


def heading_cells(headings):
    return [cell(lines, "CellHead") for lines in headings]


def label(text):
    return cell(text, "CellLabel")


def values(codes):
    return [cell(DASH if code is None else code) for code in codes]


def value_columns(form, label_columns, values):
    """Label columns of the widths given, the first one taking what the values leave."""
    first = form.width - sum(label_columns[1:]) - VALUE_WIDTH * values
    return (round(first, 2),) + tuple(label_columns[1:]) + (VALUE_WIDTH,) * values


def matrix_rows(matrix, captions=GROUP_CAPTIONS):
    return [[label(captions[r])] + values(row) for r, row in enumerate(matrix)]


def total_row(caption, code):
    """A total under a five-column matrix: the caption takes the first value column too."""
    return [cell(caption, "CellLabel", span=2), cell(code, span=4)]


def cover(form):
    doc = form.doc
    doc.paragraph("Appendix", f"Приложение {PR}")
    doc.paragraph("CoverNote", "к отчёту по инвентаризации выбросов загрязняющих веществ "
                  "в атмосферу")
    doc.paragraph("Title", TITLE.upper())
    doc.paragraph("Subtitle", f"Форма для {form.depots} "
                  f"{'гаража' if form.depots == 1 else 'гаражей'}")
    doc.paragraph("Standard", f"Предприятие: {ph.COVER[0][0]}, ИНН: {ph.COVER[1][0]}")
    doc.paragraph("Standard", form.numbered(
        "cover_count", f"Количество гаражей: {DEPOTS_WORD[form.depots]}",
        f"Количество гаражей в приложении {PR}: {DEPOTS_WORD[form.depots]}"))
    doc.paragraph("Standard", "Выбросы определены расчётным методом по удельным выбросам на "
                  "тонну топлива, израсходованного на внутригаражные разъезды, с учётом "
                  "технического состояния автомобилей, по методике расчёта выбросов от "
                  "автотранспорта (2000 г.) и по методическим указаниям по инвентаризации "
                  "выбросов тяжёлых металлов (2001 г.).")
    note = ("Расчёт каждого гаража приведён в его части приложения{}; номер источника выброса "
            "вносится при экспорте данных гаража.")
    doc.paragraph("Standard", form.numbered("cover_note", note.format(""),
                                            note.format(f" {PR}")))
    # One row per depot, in the order of the parts: the k-th walk's "ist" is the k-th row's, and
    # the k-th cover walk's places are the first the walks before left in the rows.
    doc.paragraph("Caption", form.numbered("cover_caption", "Гаражи предприятия",
                                           f"Гаражи предприятия, рассчитанные в приложении {PR}"))
    doc.table(Table(
        (2.2, 3.8, 4.4, 1.8, 2.8, 2.0),
        [[cell(head, "CellHead") for head in COVER_HEAD]]
        + [[cell(f"Гараж № {d}", "CellTextLabel")] + [cell(p, "CellText") for p, _ in ph.COVER_ROW]
           + [cell("ist", "CellText")] for d in range(1, form.depots + 1)],
        header_rows=1, row_height_cm=0.9))


def counts_and_time(form):
    form.new_page()
    # The cover walk puts the depot's name, in quotes, after its number.
    name = ph.PART_PLACES[0][0]
    form.doc.paragraph("PartTitle", form.numbered("title", f"Гараж № {form.part} {name}",
                                                  f"Гараж № {form.part} {name} приложения {PR}"))
    form.heading(TITLE)
    source_table(form)
    form.heading("1. Количество автомобилей, хранящихся в гараже")
    form.source("st0")
    form.table("Количество автомобилей, хранящихся в гараже, шт.", Table(
        (6.2, 2.7, 2.7, 2.7, 2.7),
        [[cell("Группы автомобилей", "CellHead")] + heading_cells(COUNT_FUEL_HEADINGS)]
        + matrix_rows(ph.VEHICLE_COUNT)
        + [[label("Всего автомобилей на бензине и д.т."), cell("d3", span=4)],
           [label("Всего автомобилей"), cell("d4", span=4)]],
        header_rows=1))
    form.heading("2. Годовое время внутригаражных разъездов")
    form.source("ist0")
    form.table("Годовое время внутригаражных разъездов", Table(
        (13.0, 4.0),
        [[cell("Показатель", "CellHead"), cell("Значение", "CellHead")],
         [label("Среднесуточное время внутригаражных разъездов для одного автомобиля, мин."),
          cell("d5")],
         [label("Годовое количество дней работы, дней/год"), cell("d6")],
         [label("Коэффициент выпуска автомобилей"), cell("d7")],
         [label("Годовое время внутригаражных разъездов для автомобилей, работающих на "
                "бензине и д.т., час/год"), cell("d8")],
         [label("Годовое время внутригаражных разъездов для всех автомобилей, час/год"),
          cell("d9")]],
        header_rows=1))


def source_table(form):
    """The depot's emission source as the details dialog describes it."""
    form.doc.paragraph("Caption", "Источник выброса")
    form.doc.table(Table(
        SOURCE_WIDTHS,
        [heading_cells(SOURCE_HEAD)]
        + [[cell(p, "CellText") for p, _ in ph.PART_PLACES[1:]]],
        header_rows=1))


def totals(form):
    """The enterprise's totals per pollutant, after the last part."""
    form.new_page()
    form.heading("Выбросы загрязняющих веществ в атмосферу по предприятию")
    rows = [ph.TOTALS[k:k + 2] for k in range(0, len(ph.TOTALS), 2)]
    form.doc.paragraph("Caption", "Итого по гаражам предприятия (количество гаражей: "
                       f"{form.depots})")
    form.doc.table(Table(
        (1.6, round(form.width - 1.6 - 2 * VALUE_WIDTH, 2), VALUE_WIDTH, VALUE_WIDTH),
        [[cell("Загрязняющее вещество", "CellHead", span=2), cell("Выброс", "CellHead", span=2)],
         heading_cells((("Код",), ("Наименование загрязняющего вещества",), ("г/с",),
                        ("т/год",)))]
        + [[cell(code), label(name)] + values(row)
           for code, name, row in zip(ph.SUMMARY_CODES, SUMMARY_NAMES, rows)],
        header_rows=2))


def fuel(form):
    form.new_page(landscape=True)
    form.heading("3. Количество израсходованного топлива")
    form.source("ist1")
    form.table("Годовой расход топлива и его часть, используемая на внутригаражные разъезды",
               Table(value_columns(form, (4.4, 1.3), 5),
                     [heading_cells((("Тип топлива",), ("Ед.", "изм."),
                                     ("Годовой", "расход"), ("Плотность,", "кг/м.куб"),
                                     ("Часть на", "разъезды, %"),
                                     ("Кол-во на", "разъезды, т"),
                                     ("На один", "автомобиль, т")))]
                     + [[label(FUEL_KIND_CAPTIONS[r])] + values(row)
                        for r, row in enumerate(ph.FUEL)],
                     header_rows=1))
    form.heading("4. Распределение топлива по группам автомобилей")
    form.source("ist2")
    form.table(GROUP_FUEL_TITLE, Table(
        value_columns(form, (0,), 5),
        [[cell("Группы автомобилей", "CellHead")] + heading_cells(FUEL_KIND_HEADINGS)]
        + matrix_rows(ph.GROUP_FUEL)
        + [total_row("Всего бензина и дизельного топлива, т", "p2")],
        header_rows=1))
    form.heading("5. Вид перевозок")
    form.source("ist3")
    form.table("Вид перевозок", Table(
        (form.width / 2,) * 2, [[label("Вид перевозок, принятый в расчёте"), cell("p3")]]))


def sheet(form, number, sheet_data):
    title, pollutant = SHEET_TEXTS[sheet_data.pollutant]
    block_titles = {
        "SpecificEmission": f"Средние удельные выбросы {pollutant}, кг/т топлива",
        "TechFactor": TECH_FACTOR_TITLE,
        "Emission": f"Количество выбросов {pollutant}, т/год",
    }
    rows = [[cell("Группы автомобилей", "CellHead")] + heading_cells(FUEL_KIND_HEADINGS),
            [cell(GROUP_FUEL_TITLE, "CellBlock", span=6)]]
    rows += matrix_rows(sheet_data.group_fuel)
    for block, matrix in sheet_data.blocks:
        rows += [[cell(block_titles[block], "CellBlock", span=6)]]
        rows += matrix_rows(matrix)
    tonnes, hours, grams = sheet_data.totals
    rows += [total_row("Всего, т/год", tonnes),
             total_row("Годовое время внутригаражных разъездов, час/год", hours),
             total_row("Всего, г/с", grams)]
    form.new_page(landscape=True)
    form.heading(f"{number}. {title}")
    form.source(sheet_data.opening)
    form.table(f"Определение количества выбросов {pollutant}",
               Table(value_columns(form, (0,), 5), rows, header_rows=1))
    if sheet_data.pollutant in SHEET_NOTES:
        form.doc.paragraph("Standard", f"Примечание. {SHEET_NOTES[sheet_data.pollutant]}")


def heavy_metals_and_summary(form):
    form.new_page(landscape=True)
    form.heading("12. Выбросы тяжёлых металлов")
    form.source("is0")
    captions = ("Годовой расход бензина и дизельного топлива, т/год",
                "Количество автомобилей на бензине и д.т., шт.",
                "Годовое время работы, час/год")
    form.table("Исходные данные для расчёта выбросов тяжёлых металлов", Table(
        (form.width - 4.0, 4.0),
        [[label(captions[k]), cell(code)] for k, (code, _) in enumerate(ph.HEAVY_METAL_INPUTS)]))
    form.table("Выбросы тяжёлых металлов", Table(
        value_columns(form, (0,), 6),
        [[cell("Наименование ЗВ", "CellHead")] + [cell(m, "CellHead") for m in METAL_CAPTIONS],
         [label("Выброс, т/год")] + values(ph.HEAVY_METALS[0]),
         [label("Выброс, г/с")] + values(ph.HEAVY_METALS[1])],
        header_rows=1))
    form.heading("13. Количество выбросов загрязняющих веществ в атмосферу")
    form.source("is1")
    form.table("Количество выбросов загрязняющих веществ в атмосферу", Table(
        (1.6, round(form.width - 1.6 - 2 * VALUE_WIDTH, 2), VALUE_WIDTH, VALUE_WIDTH),
        [[cell("Загрязняющее вещество", "CellHead", span=2), cell("Выброс", "CellHead", span=2)],
         heading_cells((("Код",), ("Наименование загрязняющего вещества",), ("г/с",),
                        ("т/год",)))]
        + [[cell(code), label(name)] + values(row)
           for code, name, row in zip(ph.SUMMARY_CODES, SUMMARY_NAMES, ph.SUMMARY)],
        header_rows=2))


def signature(form):
    lines = "______________________ ___________________________"
    form.doc.paragraph("Signature", form.numbered("signature", f"Расчёт выполнил: {lines}",
                                                  f"Приложение {PR} составил: {lines}"))
    date = "«____» ________________ 20____ г."
    form.doc.paragraph("Standard", form.numbered("date", f"Дата: {date}",
                                                 f"Дата составления приложения {PR}: {date}"))


def register(form):
    # Its rows are filled by hand when the appendix is changed: they hold no placeholder.
    form.new_page()
    form.heading(f"Лист регистрации изменений приложения {PR}")
    form.doc.table(Table(
        (1.6, 1.4, 4.6, 2.2, 2.8, 2.4, 2.0),
        [heading_cells([(h,) for h in REGISTER_HEAD])]
        + [[cell("") for _ in REGISTER_HEAD] for _ in range(REGISTER_ROWS)],
        header_rows=1, row_height_cm=0.75))
    note = "Лист заполняется при внесении изменений в приложение{}."
    form.doc.paragraph("Standard", form.numbered("register_note", note.format(""),
                                                 note.format(f" {PR}")))


def build(depots, kinds=(), places=()):
    form = Form(depots, kinds, places)
    cover(form)
    for depot in range(1, depots + 1):
        form.new_part(depot)
        counts_and_time(form)
        fuel(form)
        for number, sheet_data in enumerate(ph.SHEETS, start=6):
            sheet(form, number, sheet_data)
        heavy_metals_and_summary(form)
    totals(form)
    signature(form)
    register(form)
    return form.doc


def pr_count(doc):
    return sum(line.lower().count(PR) for line in doc.main_text())


def form_for(depots):
    """The form with the application number at as many places as the template's count: the
    fixed ones, then as many kinds of every part as fit, then single places for the rest."""
    target = ph.APPLICATION_NUMBER_SEARCHES[depots]
    fixed = pr_count(build(depots))
    for kinds in PART_KIND_STEPS:
        singles = target - fixed - kinds * depots
        if 0 <= singles <= len(SINGLE_PLACES):
            break
    else:
        raise SystemExit(f"avto{depots}: {fixed} fixed places of {PR}, {target} wanted")
    doc = build(depots, PART_KINDS[:kinds], SINGLE_PLACES[:singles])
    if pr_count(doc) != target:
        raise SystemExit(f"avto{depots}: {pr_count(doc)} places of {PR}, {target} wanted")
    check_scripts(doc)
    check_widths(doc)
    return doc


def check_widths(doc):
    """Every table spans the text of its page: as wide as the others, its value columns at
    their planned widths."""
    width = PORTRAIT
    for kind, payload in doc.body:
        if kind == "p" and payload[0] in PAGE_WIDTHS:
            width = PAGE_WIDTHS[payload[0]]
        if kind == "table" and abs(sum(payload.widths) - width) > 0.005:
            raise SystemExit(f"a table of {sum(payload.widths):.2f} cm on a text of {width} cm")


def check_scripts(doc):
    """A word mixing Latin and Cyrillic letters is a typing slip that search would trip on."""
    for line in doc.main_text():
        for word in re.findall(r"\w+", line):
            if re.search("[A-Za-z]", word) and re.search("[А-Яа-яЁё]", word):
                raise SystemExit(f"mixed Latin and Cyrillic letters in {word!r}: {line!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    root = pathlib.Path(__file__).resolve().parents[2]
    parser.add_argument("--out", type=pathlib.Path, default=root / "templates" / "src")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for depots in sorted(ph.APPLICATION_NUMBER_SEARCHES):
        path = args.out / f"avto{depots}.fodt"
        path.write_text(form_for(depots).to_xml(), encoding="utf-8")
        print(path)


if __name__ == "__main__":
    main()
