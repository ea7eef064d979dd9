#!/usr/bin/env python3
# A greyscale copy of an 8-bit RGB PNG (as the replay shots are written), with
# nothing but the standard library.
import zlib, struct, sys
def read(p):
    d=open(p,'rb').read(); i=8; idat=b''
    while i<len(d):
        n,t=struct.unpack('>I4s',d[i:i+8]); c=d[i+8:i+8+n]
        if t==b'IHDR': w,h,bd,ct=struct.unpack('>IIBB',c[:10])
        if t==b'IDAT': idat+=c
        i+=12+n
    bpp={2:3,6:4,0:1}[ct]; raw=zlib.decompress(idat); st=w*bpp; rows=[]; prev=bytearray(st); o=0
    for y in range(h):
        f=raw[o]; r=bytearray(raw[o+1:o+1+st]); o+=1+st
        for x in range(st):
            a=r[x-bpp] if x>=bpp else 0; b=prev[x]; c=prev[x-bpp] if x>=bpp else 0
            if f==1: r[x]=(r[x]+a)&255
            elif f==2: r[x]=(r[x]+b)&255
            elif f==3: r[x]=(r[x]+(a+b)//2)&255
            elif f==4:
                pp=a+b-c; pa,pb,pc=abs(pp-a),abs(pp-b),abs(pp-c)
                r[x]=(r[x]+(a if pa<=pb and pa<=pc else b if pb<=pc else c))&255
        rows.append([tuple(r[x*bpp:x*bpp+3]) if bpp>=3 else (r[x],)*3 for x in range(w)]); prev=r
    return w,h,rows
def write(p,w,h,rows):
    raw=b''.join(b'\0'+bytes(v for px in row for v in px) for row in rows)
    def ch(t,c): return struct.pack('>I',len(c))+t+c+struct.pack('>I',zlib.crc32(t+c)&0xffffffff)
    open(p,'wb').write(b'\x89PNG\r\n\x1a\n'+ch(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))+ch(b'IDAT',zlib.compress(raw))+ch(b'IEND',b''))
if __name__ == '__main__':
    # grey.py IN.png OUT.png: the picture as luminance only, for checking that
    # the leaf kinds differ by shape as well as colour.
    w, h, rows = read(sys.argv[1])
    rows = [[((r * 77 + g * 150 + b * 29) >> 8,) * 3 for r, g, b in row] for row in rows]
    write(sys.argv[2], w, h, rows)
