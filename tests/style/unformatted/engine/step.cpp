// A step written against the house style: the format check names it.
int Step(int  a,int b){ if(a>b)
  return a;
    return b; }
