#!/usr/bin/python3
"""An HTTPS server of one file, for tests.

Arguments: certificate, key, the path it serves, the file of the bytes it
serves there (any other path gets 404). It prints its port on the first
line, then logs each request as its method, path and user agent; it runs
until its standard input closes.
"""
import http.server
import ssl
import sys
import threading


def main():
    cert, key, path, body_file = sys.argv[1:5]
    with open(body_file, "rb") as f:
        body = f.read()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            agent = self.headers.get("User-Agent", "")
            print(f"{self.command} {self.path} {agent}", file=sys.stderr, flush=True)
            if self.path != path:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, format, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


main()
