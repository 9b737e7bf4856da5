"""The driver and the harness against driverlab.exe, a small dialog made for them.

driverlab: "Show box" (1001) opens a message box "Box number N\\nsecond line" titled
"driverlab" and then shows its result in 1009 ("answered: 1" for OK); "Count" (1004)
counts into 1003; "Locked" (1005) is disabled; picking from the list 1010 ("apple", the
Korean "배", "plum") shows the index in 1011 ("picked: 2"); 1002 holds a Korean greeting; command
1006 ends it with the exit code of its first argument; "exec" makes it replace itself.
"""

import pytest

import kvl

SHOW_BOX, GREETING, COUNT_LABEL, COUNT, LOCKED, ANSWER = 1001, 1002, 1003, 1004, 1005, 1009
QUIT_WITH_CODE = 1006
FRUIT, PICKED = 1010, 1011


@pytest.fixture
def lab(driver):
    """Starts driverlab with exit code 7 and returns its window."""
    kvl.require(kvl.LAB_EXE, "driverlab.exe")
    driver.start(kvl.LAB_EXE, "7")
    return driver.wait_window("Driver Lab")


def test_boxes_are_recorded_in_order_and_answered_with_ok(driver, lab):
    driver.click(lab.hwnd, SHOW_BOX)
    driver.wait_text(lab.hwnd, ANSWER, "answered: 1")
    driver.click(lab.hwnd, SHOW_BOX)

    boxes = driver.wait_boxes(2)
    assert [(b.title, b.text, b.answer) for b in boxes] == [
        ("driverlab", "Box number 1\nsecond line", kvl.IDOK),
        ("driverlab", "Box number 2\nsecond line", kvl.IDOK),
    ]
    assert boxes[0].time <= boxes[1].time
    # The lab's dialog has an unnamed static and an OK button, like a box: it must be
    # left alone.
    assert driver.alive()
    assert driver.text(lab.hwnd).text == "Driver Lab 시험"
    # driverlab writes to its standard output; none of it may reach the answers.
    assert driver.stray_output == []


def test_a_box_waits_for_the_test_while_auto_answer_is_off(driver, lab):
    driver.auto_answer(False)
    driver.click(lab.hwnd, SHOW_BOX)
    [box] = driver.wait_boxes(1)

    assert box.answer == 0 and box.open
    assert driver.text(lab.hwnd, ANSWER).text == "answered: none"
    # A player cannot press anything in a window that a modal box blocks.
    with pytest.raises(kvl.DriverError, match="disabled"):
        driver.click(lab.hwnd, COUNT)

    driver.answer_box(box)
    driver.wait_text(lab.hwnd, ANSWER, "answered: 1")


def test_clicks_reach_the_control(driver, lab):
    for _ in range(3):
        driver.click(lab.hwnd, COUNT)
    driver.wait_text(lab.hwnd, COUNT_LABEL, "clicks: 3")


@pytest.mark.parametrize("control, refusal", [
    (LOCKED, "disabled"),
    (4242, "no control 4242"),
])
def test_clicks_a_player_could_not_make_are_refused(driver, lab, control, refusal):
    with pytest.raises(kvl.DriverError, match=refusal):
        driver.click(lab.hwnd, control)
    assert driver.text(lab.hwnd, COUNT_LABEL).text == "clicks: 0"


def test_a_pick_from_a_list_reaches_the_program(driver, lab):
    assert driver.combo(lab.hwnd, FRUIT) == kvl.Combo(["apple", "배", "plum"], -1, "")
    driver.select(lab.hwnd, FRUIT, 2)
    driver.wait_text(lab.hwnd, PICKED, "picked: 2")
    driver.select(lab.hwnd, FRUIT, 1)
    driver.wait_text(lab.hwnd, PICKED, "picked: 1")
    assert driver.combo(lab.hwnd, FRUIT) == kvl.Combo(["apple", "배", "plum"], 1, "배")


@pytest.mark.parametrize("control, index, refusal", [
    (FRUIT, 3, "no entry 3 in a list of 3"),
    (FRUIT, -1, "no entry -1"),
    (COUNT, 0, "not a combo box"),
    (LOCKED, 0, "disabled"),
])
def test_picks_a_player_could_not_make_are_refused(driver, lab, control, index, refusal):
    with pytest.raises(kvl.DriverError, match=refusal):
        driver.select(lab.hwnd, control, index)
    assert driver.text(lab.hwnd, PICKED).text == "picked: none"


def test_korean_texts_come_back_intact(driver, lab):
    assert driver.wait_window("시험").hwnd == lab.hwnd
    assert driver.text(lab.hwnd, GREETING).text == "안녕하세요, 드라이버 정보"
    greeting = driver.control(lab.hwnd, GREETING)
    assert (greeting.cls, greeting.visible, greeting.enabled) == ("Static", True, True)
    # Dialog units make the control a few pixels from the client area's corner.
    assert 0 < greeting.rect.left < 40 and 0 < greeting.rect.top < 40


def test_the_exit_code_is_reported_once_the_program_ends(driver, lab):
    with pytest.raises(kvl.DriverTimeout, match="still running"):
        driver.wait_exit(timeout=0.2)
    driver.command(lab.hwnd, QUIT_WITH_CODE)
    assert driver.wait_exit() == 7
    assert not driver.alive()


def test_processes_started_in_turn_are_watched_too(driver):
    kvl.require(kvl.LAB_EXE, "driverlab.exe")
    first = driver.start(kvl.LAB_EXE, "9 exec")
    window = driver.wait_window("Driver Lab")
    assert window.pid != first

    driver.click(window.hwnd, SHOW_BOX)
    [box] = driver.wait_boxes(1)
    assert (box.pid, box.answer) == (window.pid, kvl.IDOK)

    driver.command(window.hwnd, QUIT_WITH_CODE)
    ended = {p.pid: p for p in driver.wait_all_exit()}
    assert ended[first].exit_code == 0
    assert ended[window.pid].exit_code == 9
    assert ended[window.pid].parent == first


@pytest.mark.parametrize("ending", ["close", "driver killed"])
def test_the_program_under_test_ends_with_the_driver(wine, tmp_path, ending):
    kvl.require(kvl.LAB_EXE, "driverlab.exe")
    first = kvl.Driver(wine, log_path=tmp_path / "first.log")
    pid = first.start(kvl.LAB_EXE)
    first.wait_window("Driver Lab")
    if ending == "close":
        first.close()
    else:
        first._proc.kill()       # as if the driver crashed: the job still ends the tree
        first.close()
    with kvl.Driver(wine) as second:
        kvl.wait_until(lambda: all(p.pid != pid for p in second.processes(everyone=True)), 10,
                       "driverlab's end")


def test_screenshot_shows_the_screen(driver, lab, tmp_path):
    shot = kvl.screenshot(tmp_path / "screen.png", driver.wine.display)
    assert shot.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_registry_changes_are_undone(wine, registry):
    key = r"HKCU\SOFTWARE\KVLHarnessTest"
    registry.set(key, r"Z:\tmp\a game folder")
    assert registry.get(key) == r"Z:\tmp\a game folder"

    # A second user of a key that was already there must leave it as it found it.
    later = kvl.Registry(wine)
    later.set(key, "changed")
    later.set(key, "42", name="Count")
    assert (registry.get(key), registry.get(key, "Count")) == ("changed", "42")
    later.cleanup()
    assert (registry.get(key), registry.get(key, "Count")) == (r"Z:\tmp\a game folder", None)

    registry.cleanup()
    assert not registry.exists(key)
