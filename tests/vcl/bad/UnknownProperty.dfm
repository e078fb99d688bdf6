object Form1: TForm1
  Caption = 'x'
  object Edit1: TEdit
    Txet = '1.2'
  end
end
