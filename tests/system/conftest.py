"""Fixtures of the system tests; kvl.py describes them and the Driver they hand out, and
workers.py what each worker of a run in workers ("-n auto") has of its own."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pytest

# kvl.py holds assertions of its own (the game folder's); they report as a test's do.
pytest.register_assert_rewrite("kvl")
import kvl  # noqa: E402
import workers  # noqa: E402

sys.path.insert(0, str(kvl.ROOT / "tools"))
sys.path.insert(0, str(kvl.ROOT / "tools" / "servers"))
from fault_server import FaultServer  # noqa: E402
from nginx import Nginx  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--bench", action="store_true",
                     help="also run the benchmark's smoke run (./kvl bench --quick does the same)")


def pytest_configure(config):
    config.addinivalue_line("markers", "bench: the benchmark's smoke run, only with --bench")
    worker_id = getattr(config, "workerinput", {}).get("workerid")
    if worker_id is None:
        tx = getattr(config.option, "tx", None)
        if tx:
            config.option.tx = workers.in_namespaces(tx)
        return
    # A worker: its own folder beside pytest's base folder for it (which pytest empties
    # when it first hands out a test's folder), with the worker's temporary folder for
    # every server and program, its prefix and its log. Its display is a private one, made
    # with its Wine session: windows of two workers on one screen would meet.
    space = Path(config.option.basetemp).with_name(worker_id)
    (space / "tmp").mkdir(parents=True, exist_ok=True)
    os.environ["TMPDIR"] = str(space / "tmp")
    tempfile.tempdir = None
    os.environ.pop("DISPLAY", None)
    config.kvl_worker_space = space
    config.kvl_worker_log = workers.WorkerLog(space / workers.LOG_NAME, worker_id)
    config.kvl_worker_log.describe_worker()


def pytest_unconfigure(config):
    log = getattr(config, "kvl_worker_log", None)
    if log is not None:
        log.close()


@pytest.hookimpl(optionalhook=True)
def pytest_xdist_auto_num_workers(config):
    # One worker per core that the run may use.
    return workers.cores()


def pytest_collection_modifyitems(config, items):
    if config.getoption("--bench"):
        return
    skip = pytest.mark.skip(reason="the benchmark's smoke run: ./kvl bench --quick, or pytest --bench")
    for item in items:
        if "bench" in item.keywords:
            item.add_marker(skip)


@pytest.hookimpl(tryfirst=True)
def pytest_runtest_setup(item):
    log = getattr(item.config, "kvl_worker_log", None)
    if log is not None:
        log.test_started(item.nodeid)


@pytest.hookimpl(hookwrapper=True, tryfirst=True)
def pytest_runtest_makereport(item, call):
    # Lets fixtures see at teardown whether the test itself failed; a failure names the
    # worker's log and the test's folder (the driver's output, the servers' logs, the
    # screenshot of the failure).
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)
    log = getattr(item.config, "kvl_worker_log", None)
    if log is None:
        return
    log.test_reported(report.nodeid, report.when, report.outcome)
    if report.failed:
        folder = item.funcargs.get("tmp_path") if hasattr(item, "funcargs") else None
        report.sections.append(("worker", f"worker {log.worker_id}, log {log.path}"
                                          + (f", test folder {folder}" if folder else "")))


@pytest.fixture(scope="session")
def wine(request):
    if not kvl.have_wine():
        pytest.skip("wine is not installed; run ./kvl build")
    kvl.require(kvl.DRIVER_EXE, "the test driver")
    prefix = kvl.WINEPREFIX
    space = getattr(request.config, "kvl_worker_space", None)
    if space is not None:
        kvl.make_prefix(prefix)
        prefix = space / "wineprefix"
        if not prefix.exists():
            workers.copy_prefix(kvl.WINEPREFIX, prefix)
        request.config.kvl_worker_log.note(f"wine prefix {prefix}")
    session = kvl.WineSession(prefix, own_prefix=space is not None).open()
    if space is not None:
        request.config.kvl_worker_log.note(f"display {session.display}")
    yield session
    session.close()


@pytest.fixture
def driver_env():
    """Environment added for the driver and so for every program it starts. A test module
    overrides this fixture to run its programs in another setting (a locale, a zone)."""
    return {}


@pytest.fixture
def in_flight():
    """How many archives the launcher's pass keeps in flight; None: the build's count. A
    module whose promises must hold one at a time as well overrides this fixture with
    `kvl.in_flight_counts`."""
    return None


@pytest.fixture
def driver(wine, request, tmp_path, driver_env, in_flight):
    env = {**driver_env, **({"KVL_DOWNLOADS_IN_FLIGHT": str(in_flight)} if in_flight else {})}
    with kvl.Driver(wine, log_path=tmp_path / "driver-stderr.log", env=env) as d:
        yield d
        report = getattr(request.node, "report_call", None)
        if report is not None and report.failed:
            try:
                shot = wine.screenshot(tmp_path / "failure.png")
                print(f"screenshot of the failure: {shot}")
                print(d.describe())
            except Exception as error:  # the failure itself matters more
                print(f"no screenshot: {error}")


@pytest.fixture
def game_dir(tmp_path) -> kvl.GameFolder:
    folder = tmp_path / "game"
    folder.mkdir()
    return kvl.GameFolder(folder)


@pytest.fixture
def registry(wine):
    keys = kvl.Registry(wine)
    yield keys
    keys.cleanup()


@pytest.fixture(scope="session")
def stage():
    return kvl.require(kvl.STAGE, "the installed stage folder")


@pytest.fixture
def launcher(stage, game_dir):
    """The installed launcher in the scratch game folder, with its library and skin when the
    stage has them; returns the program's path. KVL.dat says 1.0, the version of KVL.exe
    that every test tree publishes, so no run refreshes KVL.exe."""
    return kvl.install_launcher(stage, game_dir.path)


@pytest.fixture
def patch_nginx(tmp_path):
    """patch_nginx(root) starts nginx serving `root` (a published tree's root) on the
    programs' patch address and returns it; it stops when the test ends."""
    running = []

    def start(root):
        server = Nginx(root, port=kvl.patch_port(), workdir=tmp_path / f"nginx{len(running)}")
        server.start()
        running.append(server)
        return server
    yield start
    for server in reversed(running):
        server.stop()


@pytest.fixture
def patch_faults():
    """A FaultServer on the programs' patch address for this test."""
    with FaultServer(port=kvl.patch_port()) as server:
        yield server


@pytest.fixture(scope="session")
def unix_locales(tmp_path_factory):
    """A locale folder for LOCPATH with the Korean and the American UTF-8 locales. Wine
    takes the ANSI code page from the program's Unix locale (LC_ALL), and only from one
    that the C library has; the registry's code page values do not change it."""
    if not shutil.which("localedef"):
        pytest.skip("localedef is missing; run ./kvl build")
    folder = tmp_path_factory.mktemp("locales")
    for name, source in (("ko_KR.UTF-8", "ko_KR"), ("en_US.UTF-8", "en_US")):
        # localedef reports warnings of the locale sources through its exit code.
        subprocess.run(["localedef", "-i", source, "-f", "UTF-8", str(folder / name)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if not (folder / name / "LC_CTYPE").exists():
            pytest.skip(f"the locale {name} cannot be made; run ./kvl build")
    return folder
