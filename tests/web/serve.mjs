// A static file server on 127.0.0.1 for the tab's folder, on the first free
// port of 8100..8199, of CHESS_PORTS ("FIRST-LAST") when that is set, or of
// the range asked for. stopServing ends one, its open connections with it.
// refuseConnections(server, true) makes it as good as gone (every
// connection is cut at once) while it keeps its port, which other programs
// on the machine could take meanwhile; false serves again.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

const kPorts = /^(\d+)-(\d+)$/.exec(process.env.CHESS_PORTS || '') || [null, '8100', '8199'];

export function serveFolder(folder, { first = Number(kPorts[1]), last = Number(kPorts[2]) } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': process.env.CHESS_CACHE_CONTROL || 'no-store',
      });
      response.end(data);
    });
  });
  server.on('connection', (socket) => {
    if (server.chessRefusing) socket.destroy();
  });
  return new Promise((resolve, reject) => {
    const tryPort = (port) => {
      server.once('error', (error) => {
        if (error.code === 'EADDRINUSE' && port < last) tryPort(port + 1);
        else reject(error);
      });
      server.listen(port, '127.0.0.1', () => resolve(server));
    };
    tryPort(first);
  });
}

export function refuseConnections(server, refuse) {
  server.chessRefusing = refuse;
  if (refuse) server.closeAllConnections();
}

export function stopServing(server) {
  return new Promise((resolve) => {
    server.close(() => resolve());
    server.closeAllConnections();
  });
}
