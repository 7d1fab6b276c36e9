#!/usr/bin/env python3
"""The tab's wasm function by function: the raw and zlib'd size of each
function's code, the largest first, and the data section's size. Needs a
wasm linked with --profiling-funcs (the names), for instance the tab
configured as scripts/build-web.sh does, with
-DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs added.

Usage: wasm_sizes.py X.wasm [HOW_MANY]  (default 50)"""
import sys,zlib,re
b=open(sys.argv[1],'rb').read()
def leb(b,i):
    r=s=0
    while True:
        x=b[i];i+=1;r|=(x&0x7f)<<s;s+=7
        if x<0x80:return r,i
i=8;secs=[]
while i<len(b):
    sid=b[i];i+=1;n,i=leb(b,i);secs.append((sid,i,n));i+=n
nimports=0;names={};bodies=[]
for sid,st,n in secs:
    if sid==2:
        j=st;cnt,j=leb(b,j)
        for _ in range(cnt):
            l,j=leb(b,j);j+=l;l,j=leb(b,j);j+=l;k=b[j];j+=1
            if k==0: _,j=leb(b,j);nimports+=1
            elif k==1: j+=1;f,j=leb(b,j);_,j=leb(b,j); 
            elif k==2: f,j=leb(b,j);_,j=leb(b,j);
            elif k==3: j+=2
    if sid==10:
        j=st;cnt,j=leb(b,j)
        for _ in range(cnt):
            l,j=leb(b,j);bodies.append((j,l));j+=l
    if sid==11: print('data section',n)
    if sid==0:
        j=st;l,j=leb(b,j);nm=b[j:j+l];j+=l
        if nm==b'name':
            while j<st+n:
                sub=b[j];j+=1;sl,j=leb(b,j);e=j+sl
                if sub==1:
                    cnt,j=leb(b,j)
                    for _ in range(cnt):
                        idx,j=leb(b,j);l,j=leb(b,j);names[idx]=b[j:j+l].decode('utf8','replace');j+=l
                j=e
print('code bodies',len(bodies),sum(l for _,l in bodies))
rows=[]
for k,(j,l) in enumerate(bodies):
    nm=names.get(k+nimports,'?')
    rows.append((l,len(zlib.compress(b[j:j+l],9)),nm))
rows.sort(reverse=True)
for l,z,nm in rows[:int(sys.argv[2]) if len(sys.argv)>2 else 50]:
    print(f'{l:7d} {z:6d} {nm[:110]}')
