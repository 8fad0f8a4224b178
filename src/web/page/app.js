'use strict';
// Passings come over /live as they are stored; while it is closed the page
// polls the JSON API instead. Its words come from /api/texts once per load
// (and per switch of language), never with the passings.
const $ = (id) => document.getElementById(id);
let tab = 'live';
// The language the page speaks and its words; the phone's own choice, if it
// made one, is kept in localStorage.
let lang = '';
let words = {};
const kLanguages = ['ja', 'en'];
let lastUc = 0;
const live = [];
// Everyone who passed today, for the rider and class choices.
const riders = new Map();
const classes = new Set();

// A word of the page with its %1, %2 filled in.
function text(key, ...args) {
  return (words[key] || '').replace(/%(\d)/g, (m, i) => String(args[i - 1]));
}

// The switch of the page, else ?lang= (a bookmark), else the one kept.
function chosenLanguage() {
  const asked = new URLSearchParams(location.search).get('lang');
  if (kLanguages.includes(asked)) localStorage.setItem('kyteLanguage', asked);
  const kept = localStorage.getItem('kyteLanguage');
  return kLanguages.includes(kept) ? kept : '';
}

// Without a choice the program answers in what the browser asks for.
async function loadWords(choice) {
  const r = await fetch('/api/texts' + (choice ? '?lang=' + choice : ''), { cache: 'no-store' });
  const body = await r.json();
  lang = body.lang;
  words = body.texts;
  document.documentElement.lang = lang;
  document.title = text('title');
  for (const e of document.querySelectorAll('[data-text]')) e.textContent = text(e.dataset.text, e.dataset.arg);
  for (const e of document.querySelectorAll('[data-placeholder]')) e.placeholder = text(e.dataset.placeholder);
  const group = $('languages');
  group.setAttribute('aria-label', text('languageSwitch'));
  group.replaceChildren(...kLanguages.map((code) => {
    const b = el('button', '', body.languages[code]);
    b.lang = code;
    b.setAttribute('aria-pressed', String(code === lang));
    b.addEventListener('click', () => switchLanguage(code));
    return b;
  }));
}

async function switchLanguage(code) {
  localStorage.setItem('kyteLanguage', code);
  const params = new URLSearchParams(location.search);
  if (params.has('lang')) {
    params.delete('lang');
    const query = params.toString();
    history.replaceState(null, '', location.pathname + (query ? '?' + query : '') + location.hash);
  }
  try {
    await loadWords(code);
    $('mineMessage').textContent = '';
    refresh();
  } catch (e) { /* the words shown stay */ }
}

function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

function row(no, name, time, sub, extra) {
  const li = el('li', extra || '');
  li.append(el('span', 'no', no), el('span', 'name', name), el('span', 'time', time));
  if (sub) li.append(el('span', 'sub', sub));
  return li;
}

async function getJson(url, headers) {
  // The refusals come in the page's language.
  const r = await fetch(url, { headers: Object.assign({ 'Accept-Language': lang }, headers), cache: 'no-store' });
  const body = await r.json().catch(() => ({}));
  return { status: r.status, body };
}

async function pollDay() {
  try {
    const { body } = await getJson('/api/day');
    $('status').textContent = text(body.decoder && body.decoder.connected ? 'timing' : 'waitingForDecoder', body.date);
  } catch (e) {
    $('status').textContent = text('offline');
  }
}

// Adds passings not shown yet; the newest 200 stay, newest first.
function merge(passings) {
  const seen = new Set(live.map((p) => p.uc));
  for (const p of passings) if (!seen.has(p.uc)) live.push(p);
  noteRiders(passings);
  live.sort((a, b) => b.uc - a.uc);
  live.length = Math.min(live.length, 200);
  if (passings.length) drawPassings();
}

// Reads on from the last passing read, a thousand at a time, to the end.
async function pollPassings() {
  try {
    for (;;) {
      const { status, body } = await getJson('/api/passings?after=' + lastUc + '&limit=1000');
      if (status !== 200) return;
      for (const p of body) lastUc = Math.max(lastUc, p.uc);
      merge(body);
      if (body.length < 1000) return;
    }
  } catch (e) { /* the next poll tries again */ }
}

function noteRiders(passings) {
  let added = false;
  for (const p of passings) {
    if (!riders.has(p.tpid)) {
      riders.set(p.tpid, { name: p.name || p.tpid, tpno: p.tpno || '' });
      added = true;
    }
    if (p.class && !classes.has(p.class)) {
      classes.add(p.class);
      $('classes').append(el('option', '', p.class));
    }
  }
  if (!added) return;
  const choice = $('rider');
  const kept = choice.value || $('tpid').value.trim();
  const sorted = [...riders].sort((a, b) => a[1].name.localeCompare(b[1].name, 'ja'));
  const pick = el('option', '', text('pickRider'));
  pick.dataset.text = 'pickRider';
  choice.replaceChildren(pick,
    ...sorted.map(([tpid, r]) => {
      const o = el('option', '', r.name + (r.tpno ? '  (' + r.tpno + ')' : ''));
      o.value = tpid;
      return o;
    }));
  choice.firstChild.value = '';
  choice.value = riders.has(kept) ? kept : '';
}

let socket = null;

function follow() {
  socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/live');
  socket.onmessage = (event) => {
    const m = JSON.parse(event.data);
    if (m.type === 'passing') {
      merge([m]);
    } else if (m.type === 'rankings') {
      if (tab === 'ranking') pollRankings();
      if (tab === 'mine' && !$('mineMessage').textContent) pollMine();
    }
  };
  socket.onclose = () => {
    socket = null;
    setTimeout(follow, 5000);
  };
}

function following() {
  return socket && socket.readyState === WebSocket.OPEN;
}

function drawPassings() {
  const list = $('passings');
  list.replaceChildren(...live.map((p) =>
    row(p.lap, p.name || p.tpid, p.ltimev > 0 ? p.ltime.trim() : '-', p.ptime + '  ' + (p.class || ''),
      p.del === '1' ? 'struck' : '')));
}

async function pollRankings() {
  const q = 'kind=' + encodeURIComponent($('kind').value) +
    ($('class').value ? '&class=' + encodeURIComponent($('class').value) : '');
  try {
    const [up, low] = await Promise.all([getJson('/api/rankings?' + q), getJson('/api/bests?' + q)]);
    if (up.status === 200)
      $('rankings').replaceChildren(...up.body.map((r, i) =>
        row(i + 1, r.name, r.ltime || r.time || r.ttime || '', (r.laps || r.lap || '') + '  ' + (r.class || ''))));
    if (low.status === 200)
      $('bests').replaceChildren(...low.body.map((r, i) =>
        row(i + 1, r.name, r.ltime || r.time || r.ttime || '', (r.average ? text('average', r.average) + '  ' : '') + (r.class || ''))));
  } catch (e) { /* the next poll tries again */ }
}

async function pollMine() {
  const tpid = $('tpid').value.trim();
  if (!tpid) return;
  const headers = $('password').value ? { 'X-Rider-Password': $('password').value } : {};
  try {
    const { status, body } = await getJson('/api/riders/' + encodeURIComponent(tpid) + '/laps', headers);
    if (status !== 200) {
      $('mineMessage').textContent = body.error || text('error');
      $('standing').textContent = '';
      $('laps').replaceChildren();
      $('chart').hidden = true;
      return;
    }
    $('mineMessage').textContent = '';
    showStanding(tpid);
    const valid = body.filter((p) => p.ltimev > 0 && p.del !== '1');
    const best = valid.reduce((b, p) => (!b || p.ltimev < b.ltimev ? p : b), null);
    $('laps').replaceChildren(...body.slice().reverse().map((p) => {
      const missed = p.missed && p.del !== '1';
      const li = row(p.lap, p.lap > 0 ? (p.ttime || '').trim() : '', p.ltimev > 0 ? p.ltime.trim() : '-', p.ptime,
        p === best ? 'best' : (p.del === '1' ? 'struck' : (missed ? 'missed' : '')));
      // A lap that looks like two: the loop may have missed a passing.
      if (missed) li.querySelector('.sub').append(el('span', 'mark', text('missed')));
      return li;
    }));
    drawChart(valid, best);
  } catch (e) { /* the next poll tries again */ }
}

// Where the rider stands now: his place among the best laps and the period results.
async function showStanding(tpid) {
  try {
    const [laps, periods] = await Promise.all([getJson('/api/bests?kind=lap'), getJson('/api/bests?kind=period')]);
    const place = (r) => (r.status === 200 ? r.body.findIndex((x) => x.tpid === tpid) : -1);
    const parts = [];
    if (place(laps) >= 0) parts.push(el('span', '', text('bestLapPlace', place(laps) + 1, laps.body.length)));
    if (place(periods) >= 0) parts.push(el('span', '', text('periodPlace', place(periods) + 1, periods.body.length)));
    $('standing').replaceChildren(...parts);
  } catch (e) { /* the next poll tries again */ }
}

function drawChart(laps, best) {
  const c = $('chart');
  c.hidden = laps.length < 2;
  if (c.hidden) return;
  const g = c.getContext('2d');
  const w = c.width, h = c.height;
  const min = Math.min(...laps.map((p) => p.ltimev)), max = Math.max(...laps.map((p) => p.ltimev));
  const y = (v) => h - 10 - (max === min ? 0.5 : (v - min) / (max - min)) * (h - 20);
  g.clearRect(0, 0, w, h);
  g.strokeStyle = getComputedStyle(document.body).getPropertyValue('--accent');
  g.lineWidth = 2;
  g.beginPath();
  const x = (i) => 10 + (i * (w - 20)) / (laps.length - 1);
  laps.forEach((p, i) => (i ? g.lineTo(x(i), y(p.ltimev)) : g.moveTo(x(i), y(p.ltimev))));
  g.stroke();
  const b = laps.indexOf(best);
  if (b < 0) return;
  g.fillStyle = getComputedStyle(document.body).getPropertyValue('--best');
  g.beginPath();
  g.arc(x(b), y(best.ltimev), 5, 0, 2 * Math.PI);
  g.fill();
}

function showTab(name) {
  if (!['live', 'ranking', 'mine'].includes(name)) name = 'live';
  tab = name;
  history.replaceState(null, '', '#' + name);
  for (const b of document.querySelectorAll('nav button'))
    b.setAttribute('aria-selected', String(b.dataset.tab === name));
  for (const s of document.querySelectorAll('main section')) s.hidden = s.id !== name;
  refresh();
}

function refresh() {
  pollDay();
  if (tab === 'live') pollPassings();
  if (tab === 'ranking') pollRankings();
  if (tab === 'mine') pollMine();
}

function start() {
  for (const b of document.querySelectorAll('nav button')) b.addEventListener('click', () => showTab(b.dataset.tab));
  $('kind').addEventListener('change', pollRankings);
  $('class').addEventListener('change', pollRankings);
  $('show').addEventListener('click', pollMine);
  $('rider').addEventListener('change', () => {
    $('tpid').value = $('rider').value;
    $('password').value = '';
    localStorage.setItem('kyteRider', $('rider').value);
    pollMine();
  });
  $('tpid').addEventListener('change', () => localStorage.setItem('kyteRider', $('tpid').value.trim()));
  // "?rider=TPID" opens a rider's own laps straight away (a bookmark).
  $('tpid').value = new URLSearchParams(location.search).get('rider') || localStorage.getItem('kyteRider') || '';
  showTab(location.hash.slice(1));
  // The rider and class choices need today's passings whichever tab opens first.
  if (tab !== 'live') pollPassings();
  follow();
  // Catches up after a gap, and carries the list while /live is closed.
  setInterval(() => { if (tab === 'live' && !following()) pollPassings(); }, 1000);
  setInterval(() => { if (tab === 'live' && following()) pollPassings(); }, 10000);
  setInterval(() => { pollDay(); if (tab === 'ranking') pollRankings(); if (tab === 'mine' && !$('mineMessage').textContent) pollMine(); }, 5000);
}

// The words first: until the program answers there is nothing to say.
(function begin() {
  loadWords(chosenLanguage()).then(start, () => setTimeout(begin, 2000));
})();
