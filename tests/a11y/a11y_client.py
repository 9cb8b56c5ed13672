#!/usr/bin/python3
"""A screen reader's walk through the game over AT-SPI: the walkthrough, the main menu, a new game,
the map's points, a purchase and its card, the points market. Prints what it reads, as a screen
reader user would meet it, and ends with exit status 1 on the first fault."""
import sys
import time
import unicodedata
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The action calls this client uses are the ones every libatspi of Debian 12 on has.
warnings.filterwarnings("ignore", category=DeprecationWarning)

WAIT = 20.0  # seconds for the game to show what was asked of it


class Fault(Exception):
    pass


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, find, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Fault(f"{what}: not there within {timeout:.0f} s")
        time.sleep(0.05)


def showing(acc):
    try:
        return acc.get_state_set().contains(Atspi.StateType.SHOWING)
    except GLib.Error:
        return False


def walk(acc):
    """Every shown object under acc, depth first."""
    try:
        count = acc.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is None or not showing(child):
            continue
        yield child
        yield from walk(child)


def role(acc):
    return acc.get_role_name()


def game():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "bodropolis":
            app.clear_cache()
            return app
    return None


def find(kind, name=None, within=None, contains=None):
    def look():
        root = within or game()
        if root is None:
            return None
        for acc in walk(root):
            if role(acc) != kind:
                continue
            text = acc.get_name()
            if name is not None and text != name:
                continue
            if contains is not None and contains not in text:
                continue
            return acc
        return None

    return look


def all_of(root, kind):
    return [acc for acc in walk(root) if role(acc) == kind]


def press(acc):
    action = acc.get_action_iface()
    if action is None:
        raise Fault(f"{role(acc)} {acc.get_name()!r} has no action")
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) == "Press":
            action.do_action(i)
            return
    raise Fault(f"{role(acc)} {acc.get_name()!r} has no press action")


def checked(acc):
    return acc.get_state_set().contains(Atspi.StateType.CHECKED)


def has_pictographs(text):
    return any(unicodedata.category(c) == "So" for c in text)


def show_tree(title, root, kinds, lines=8):
    """The first shown objects of these roles under root, as a screen reader would read them."""
    print(f"--- {title}")
    shown = [acc for acc in walk(root) if role(acc) in kinds]
    for n, acc in enumerate(shown):
        if n >= lines:
            print(f"    ... ({len(shown)} in all)")
            break
        extra = []
        description = acc.get_description()
        if description:
            extra.append(f"description={description!r}")
        if role(acc) == "radio button" or acc.get_state_set().contains(Atspi.StateType.CHECKABLE):
            extra.append("checked" if checked(acc) else "not checked")
        if acc.get_state_set().contains(Atspi.StateType.FOCUSED):
            extra.append("focused")
        action = acc.get_action_iface()
        if action is not None and role(acc) == "list item":
            for i in range(action.get_n_actions()):
                if action.get_action_name(i) == "Press":
                    extra.append(f"action={action.get_action_description(i)!r}")
        print(f"    {role(acc)} {acc.get_name()!r} {' '.join(extra)}".rstrip())


def check(condition, fault):
    if not condition:
        raise Fault(fault)


alerts = []


def on_showing(event):
    if event.detail1 == 1 and event.source is not None and role(event.source) == "alert":
        alerts.append(event.source.get_name())


def wait_for_alert(fragment):
    return wait_for(f"an alert saying {fragment!r}", lambda: any(fragment in a for a in alerts))


def session(ready_file):
    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    pump()
    if ready_file:
        open(ready_file, "w").close()
    app = wait_for("the game on the accessibility bus", game)
    window = wait_for("the game's window", find("filler", "Бодрополис", within=app))

    # The first start: the walkthrough holds the keyboard, as a dialog.
    dialog = wait_for("the walkthrough", find("dialog", "Обучение"))
    next_button = wait_for("the walkthrough's \"Далее\"", find("push button", "Далее", within=dialog))
    check(next_button.get_state_set().contains(Atspi.StateType.FOCUSED), "\"Далее\" does not have the focus")
    press(wait_for("\"Пропустить\"", find("push button", "Пропустить", within=dialog)))
    wait_for("the walkthrough gone", lambda: find("dialog", "Обучение")() is None)

    # The menu: tiles named by their captions, the difficulty a radio group.
    tiles = ["Продолжить", "Новая игра", "Настройки", "Обучение", "Достижения", "Авторы"]
    for tile in tiles:
        wait_for(f"the tile {tile!r}", find("push button", tile))
    for button in all_of(game(), "push button"):
        name = button.get_name()
        check(name and not has_pictographs(name), f"a button is named {name!r}")
    levels = [wait_for(level, find("radio button", level)) for level in ("Легко", "Нормально", "Сложно")]
    check([checked(r) for r in levels] == [False, True, False], "\"Нормально\" is not the one difficulty checked")
    press(levels[2])
    wait_for("\"Сложно\" checked", lambda: checked(levels[2]) and not checked(levels[1]))
    press(levels[1])
    wait_for("\"Нормально\" checked again", lambda: checked(levels[1]))
    show_tree("main menu", game(), {"label", "push button", "radio button"}, lines=16)

    press(wait_for("\"Новая игра\"", find("push button", "Новая игра")))

    # The map: a list of the city's hundred points, each named and pressable.
    city = wait_for("the map", find("list", "Карта города"))
    points = wait_for("the map's points", lambda: [p for p in all_of_children(city) if role(p) == "list item"])
    check(len(points) == 100, f"the map lists {len(points)} points, not 100")
    names = [p.get_name() for p in points]
    check(all(" — " in n for n in names), "a point is named without its state: " +
          next((n for n in names if " — " not in n), ""))
    for label in ("₽", "День"):
        wait_for(f"the HUD's label with {label!r}", find("label", contains=label))
    show_tree("map", window, {"label", "push button", "list"}, lines=10)
    print("--- the map's points (4 of 100)")
    for n in names[:4]:
        print(f"    list item {n!r}")

    free = [p for p in points if "свободна" in p.get_name()]
    check(free, "no point is free at the start of a game")
    cheapest = min(free, key=lambda p: int("".join(c for c in p.get_name().split("свободна,")[1] if c.isdigit())))
    address = cheapest.get_name().split(" — ")[0]
    press(cheapest)
    buy = wait_for("the purchase dialog", find("dialog", "Покупка точки"))
    confirm = wait_for("its \"Купить\"", find("push button", "Купить", within=buy))
    check(confirm.get_state_set().contains(Atspi.StateType.FOCUSED), "the purchase dialog's \"Купить\" has no focus")
    press(confirm)
    wait_for("the bought point named as ours",
             lambda: any(p.get_name().startswith(address + " — ваш автомат") for p in all_of_children(city)))
    wait_for_alert("Куплено")

    ours = next(p for p in all_of_children(city) if p.get_name().startswith(address + " — ваш автомат"))
    press(ours)
    card = wait_for("the machine's card", find("dialog"))
    press(wait_for("the card's \"Закрыть\"", find("push button", "Закрыть", within=card)))
    wait_for("the card closed", lambda: find("dialog")() is None)

    # The points market: each row one item, its address its name, its figures its description.
    press(wait_for("the way to the market", find("push button", "Точки")))
    wait_for("the market's title", find("label", "Точки"))
    rows = wait_for("the market's rows", lambda: all_of(game(), "list item"))
    for row in rows:
        check(row.get_name() and row.get_description(), f"a market row reads {row.get_name()!r} / {row.get_description()!r}")
    show_tree("points market", game(), {"list item"}, lines=4)
    print(f"{len(alerts)} alerts heard, among them {alerts[-1]!r}")


def all_of_children(acc):
    out = []
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def main():
    ready_file = sys.argv[sys.argv.index("--ready") + 1] if "--ready" in sys.argv else None
    try:
        session(ready_file)
    except Fault as fault:
        print(f"FAULT: {fault}")
        return 1
    print("the accessible tree reads as a screen reader needs it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
