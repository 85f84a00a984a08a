"""TCP servers on 127.0.0.1 that hold a client's request: one never answers, one answers a
byte at a time without end."""

import contextlib
import socket
import threading


@contextlib.contextmanager
def listening(take_connection):
    """A listener on a free port of 127.0.0.1 that hands every connection to
    take_connection, until the block ends: its port."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    def take():
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            take_connection(connection)

    threading.Thread(target=take, daemon=True).start()
    try:
        yield listener.getsockname()[1]
    finally:
        listener.close()


@contextlib.contextmanager
def silent_server():
    """Takes every connection and its request and never answers, until the block ends:
    its port."""
    held = []
    try:
        with listening(held.append) as port:
            yield port
    finally:
        for connection in held:
            connection.close()


@contextlib.contextmanager
def dripping_server(opening, interval=0.5):
    """Every connection gets the opening bytes at once, then "a" after "a", one every
    interval seconds, each well within any per-read time-out, so that only an end for the
    whole request stops a client; what the client sends is read and dropped, so that it
    never waits to write. Its port until the block ends."""
    stop = threading.Event()

    def drain(connection):
        try:
            while connection.recv(65536):
                pass
        except OSError:
            pass

    def drip(connection):
        with connection:
            threading.Thread(target=drain, args=(connection,), daemon=True).start()
            try:
                connection.sendall(opening)
                while not stop.wait(interval):
                    connection.sendall(b"a")
            except OSError:
                pass

    try:
        with listening(lambda connection: threading.Thread(target=drip, args=(connection,), daemon=True).start()) \
                as port:
            yield port
    finally:
        stop.set()
