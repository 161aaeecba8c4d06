#!/usr/bin/python3
"""An FTP server that insists on TLS (AUTH TLS, protected data), for tests.

Arguments: address, user, password, root folder, certificate, key.
It prints its port on the first line, then logs every command; it runs
until its standard input closes.
"""
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class DataHandler(TLS_DTPHandler):
    """A protected data connection that may start its handshake at once.

    libcurl opens the TLS session of a passive data connection as soon as it
    has connected, before it sends RETR. pyftpdlib 1.5.7 takes a data
    connection that is readable before its transfer has begun for one the
    client dropped, and closes it: the client's hello is answered with a
    reset. While the handshake is under way the connection is readable.
    """

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


class ControlHandler(TLS_FTPHandler):
    dtp_handler = DataHandler


def main():
    address, user, password, root, cert, key = sys.argv[1:7]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    handler = ControlHandler
    handler.certfile = cert
    handler.keyfile = key
    handler.tls_control_required = True
    handler.tls_data_required = True
    handler.authorizer = authorizer
    logging.basicConfig(stream=sys.stderr, level=logging.DEBUG, format="%(message)s")
    server = FTPServer((address, 0), handler)
    print(server.address[1], flush=True)

    def stop_when_stdin_closes():
        sys.stdin.read()
        server.close_all()

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    try:
        server.serve_forever(timeout=0.2)
    except Exception:
        pass


if __name__ == "__main__":
    main()
