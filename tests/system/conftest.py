"""Fixtures of the system tests; kvl.py describes them and the Driver they hand out."""

from __future__ import annotations

import pytest

import kvl


@pytest.hookimpl(hookwrapper=True, tryfirst=True)
def pytest_runtest_makereport(item, call):
    # Lets fixtures see at teardown whether the test itself failed.
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)


@pytest.fixture(scope="session")
def wine():
    if not kvl.have_wine():
        pytest.skip("wine is not installed; run ./kvl build")
    kvl.require(kvl.DRIVER_EXE, "the test driver")
    session = kvl.WineSession().open()
    yield session
    session.close()


@pytest.fixture
def driver(wine, request, tmp_path):
    with kvl.Driver(wine, log_path=tmp_path / "driver-stderr.log") as d:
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
